#pragma once
// ObjectKind: the kind of a box, one byte as stored in the record; codes 13 and above are
// invalid. The names are those the program shows (code page 437).
#include <cstdint>
#include <string_view>

namespace zelm {

enum class ObjectKind : std::uint8_t {
  kUndefined = 0,
  kRoot = 1,
  kAnweisung = 2,
  kProcedure = 3,
  kExit = 4,
  kWhile = 5,
  kRepeat = 6,
  kFor = 7,
  kIf = 8,
  kCase = 9,
  kParallel = 10,
  kXIf = 11,
  kXCase = 12,
};

inline constexpr int kObjectKindCount = 13;

constexpr bool IsValidKind(ObjectKind kind) { return static_cast<int>(kind) < kObjectKindCount; }
constexpr bool IsBranchHead(ObjectKind kind) {
  return kind == ObjectKind::kXIf || kind == ObjectKind::kXCase;
}
// Kinds whose box holds one column of statements.
constexpr bool HasBody(ObjectKind kind) {
  return kind == ObjectKind::kRoot || kind == ObjectKind::kWhile || kind == ObjectKind::kRepeat ||
         kind == ObjectKind::kFor;
}
// Kinds with a ColumnGeometry table (one entry per column).
constexpr bool HasColumnTable(ObjectKind kind) {
  return kind == ObjectKind::kCase || kind == ObjectKind::kParallel;
}
// Kinds without child columns: statements, calls, exits, place holders and branch heads.
constexpr bool IsLeafKind(ObjectKind kind) {
  return kind == ObjectKind::kUndefined || kind == ObjectKind::kAnweisung ||
         kind == ObjectKind::kProcedure || kind == ObjectKind::kExit || IsBranchHead(kind);
}
// Kinds with a name and a name size (ROOT, PROCEDURE, EXIT).
constexpr bool HasName(ObjectKind kind) {
  return kind == ObjectKind::kRoot || kind == ObjectKind::kProcedure || kind == ObjectKind::kExit;
}

// "UNDEFINIERT", "Wurzel-Objekt", ... ; "???unbekannt???" for an invalid code.
std::string_view ObjectKindName(ObjectKind kind);
// The file keyword of the kind ("UNDEFINED", "ANWEISUNG", ..., "XCASE"); "ROOT" for ROOT;
// empty for an invalid code. Also used in test descriptions of trees.
std::string_view ObjectKindKeyword(ObjectKind kind);

}  // namespace zelm
