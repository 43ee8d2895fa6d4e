/*
 * Fixes the words of the file format as compile-time strings. The reader compares attribute
 * keywords as whole lines but recognises a box by the first two characters of its line. A new box
 * word therefore needs two first letters of its own, different also from "EN" and "EL", which end
 * a column. The constants ending in Head include the blank behind which the reader takes the rest
 * of the line as a name.
 */
#pragma once
// The keywords of the structogram file, shared by the reader and the writer. Code page 437:
// "\x99" is Ö and "\xE1" is ß.
#include <array>
#include <string_view>

#include "model/object_kind.h"

namespace zelm::kw {

inline constexpr std::string_view kProgramHead = "PROGRAM ";
inline constexpr std::string_view kProgram = "PROGRAM";
inline constexpr std::string_view kProcedureHead = "PROCEDURE ";
inline constexpr std::string_view kExitHead = "EXIT ";
inline constexpr std::string_view kBegin = "BEGIN";
inline constexpr std::string_view kEnd = "END";
// Ends a column just as "END" does: the reader leaves the left column of an IF here and goes on
// with the right one.
inline constexpr std::string_view kElse = "ELSE";

inline constexpr std::string_view kAttribute = "ATTRIBUTE";
inline constexpr std::string_view kAttrEnd = "ATTR_END";
// Also the beginning of "TEXT2", "TEXTEND" and "TEXTFAKTOR", so a comparison by prefix would
// confuse them.
inline constexpr std::string_view kText = "TEXT";
inline constexpr std::string_view kText2 = "TEXT2";
inline constexpr std::string_view kParameter = "PARAMETER";
inline constexpr std::string_view kTextEnd = "TEXTEND";
inline constexpr std::string_view kRotate = "ROTATE";
inline constexpr std::string_view kRotate2 = "ROTATE2";
inline constexpr std::string_view kRotateRoot = "ROTATE_ROOT";
inline constexpr std::string_view kCenterRoot = "CENTER_ROOT";
inline constexpr std::string_view kSize = "GROESSE";
inline constexpr std::string_view kSize2 = "GROESSE2";
inline constexpr std::string_view kNameSize = "GROESSE_NAME";
inline constexpr std::string_view kRootNameSize = "GROESSE_ROOTNAME";
inline constexpr std::string_view kName = "NAME";

inline constexpr std::string_view kTextCentreH = "THCENTER";
inline constexpr std::string_view kTextCentreV = "TVCENTER";
inline constexpr std::string_view kThickFrames = "DOFF";
inline constexpr std::string_view kObjectAligned = "OBJ_OUT";
inline constexpr std::string_view kPreview = "PREVIEW";
inline constexpr std::string_view kTextFactor = "TEXTFAKTOR";
inline constexpr std::string_view kCharFile = "CHAR_FILE";
// The literal is split because a hex escape takes in every hex digit that follows: unsplit, the E
// of the second part would become part of "\xE1".
inline constexpr std::string_view kEnlargement = "AUSDRUCKSVERGR\x99\xE1" "ERUNG";
inline constexpr std::string_view kFitMode = "ANPASSUNG";
inline constexpr std::string_view kLineThickness = "LINIENDICKE";
inline constexpr std::string_view kMarginLeft = "RAND LINKS";
inline constexpr std::string_view kMarginRight = "RAND RECHTS";
inline constexpr std::string_view kMarginTop = "RAND OBEN";
inline constexpr std::string_view kMarginBottom = "RAND UNTEN";
inline constexpr std::string_view kNewPage = "NEUE SEITE";
inline constexpr std::string_view kDistance = "ABSTAND";
inline constexpr std::string_view kTrue = "TRUE";
inline constexpr std::string_view kFalse = "FALSE";

// The words of the fit modes 0..4.
inline constexpr std::array<std::string_view, 5> kFitWords = {"NIE", "BLATT", "FRAGE", "AUTO",
                                                              "IMMER"};

// The line that starts a box of the kind; empty for an invalid kind.
constexpr std::string_view ObjectKeyword(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kUndefined: return "UNDEFINED";
    // The same word as for kProcedure; the reader tells them apart by place. Between structograms
    // a line starting with "PR" opens a new root, inside a column it is a procedure box.
    case ObjectKind::kRoot: return "PROCEDURE";
    case ObjectKind::kAnweisung: return "ANWEISUNG";
    case ObjectKind::kProcedure: return "PROCEDURE";
    case ObjectKind::kExit: return "EXIT";
    case ObjectKind::kWhile: return "WHILE";
    case ObjectKind::kRepeat: return "REPEAT";
    case ObjectKind::kFor: return "FOR";
    case ObjectKind::kIf: return "IF";
    case ObjectKind::kCase: return "CASE";
    case ObjectKind::kParallel: return "PARALLEL";
    case ObjectKind::kXIf: return "XIF";
    case ObjectKind::kXCase: return "XCASE";
  }
  // Reached only by a value that is none of the kinds listed above.
  return {};
}

}  // namespace zelm::kw
