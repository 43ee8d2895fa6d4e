#pragma once
// Changing how a text of the box under the pointer is shown (a right click on the workspace): a
// question near the pointer offers turning the text by 90 degrees or its relative size (through
// the text-size dialog); on the name line of a ROOT the first button opens the print attributes
// of the structogram instead. Names of procedures and exits cannot be turned. Every outcome that
// may have changed something measures the text again, lays the structogram out and counts as a
// change; the refusals and cancellations leave the workspace as it is.
#include <functional>
#include <string_view>

#include "edit/edit_context.h"
#include "edit/edit_support.h"
#include "model/error_code.h"

namespace zelm {

namespace text_attribute_texts {
inline constexpr const char* kQuestion =
    "|Welche Textattribute m\x94"
    "chten Sie|ver\x84"
    "ndern?";
inline constexpr const char* kRootButtons =
    "  Layout|  Gr\x94\xE1"
    "e| ABBRUCH";
inline constexpr const char* kTurnSizeButtons =
    " Drehung|  Gr\x94\xE1"
    "e| ABBRUCH";
inline constexpr const char* kNames = "|Namen";
inline constexpr const char* kUpperText = "|Oberer Text";
inline constexpr const char* kLowerText = "|Unterer Text";
inline constexpr const char* kText = "|Text";
inline constexpr const char* kNamesNotTurned = "||Die Namen von Objekten lassen|sich NICHT drehen!";
inline constexpr const char* kTurnQuestion =
    " dieses Objekts um|90\xF8 gedreht oder normal dar-|stellen?";
inline constexpr const char* kTurnButtons = " Gedreht|  Normal| ABBRUCH";
inline constexpr const char* kNoFont =
    "*********** FEHLER ***********||Es wurde noch kein Vektor-|zeichensatz geladen!|"
    "Keine Gr\x94\xE1"
    "eneinstellung m\x94glich!";
inline constexpr const char* kSizeTitle =
    " relative Textgr\x94\xE1"
    "e ";
inline constexpr const char* kSizeNotShown =
    "|Diese Gr\x94\xE1"
    "enver\x84"
    "nderung ist nur|bei eingeschaltetem Druckbild|sichtbar!";
inline constexpr const char* kRootTitle = "Wurzel-Attribute";
inline constexpr const char* kNoOperationAction = "Mausklick L oder R";
}  // namespace text_attribute_texts

// What the text attributes need from the subsystems above: saving the system configuration
// (settings, sounds and default texts), which "Merken" offers. Not installed: the new defaults
// hold for this session only.
struct TextAttributeHooks {
  std::function<ErrorCode()> saveConfiguration;
};

// Where the questions stand: their corner near the pointer, kept inside the workspace.
ScreenPoint AttributeBoxPosition(const ScreenGeometry& geometry, int pointerX, int pointerY);

void ChangeTextAttributes(EditContext& ctx, const TextAttributeHooks& hooks = {});

}  // namespace zelm
