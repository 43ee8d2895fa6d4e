// Names and file keywords of the object kinds.
#include "model/object_kind.h"

#include <array>

namespace zelm {
namespace {

// Maps a kind to its display name or file keyword by using its code as the index into two parallel
// tables. Both must follow the enum's order: kIf, code 8, gives "einfache Alternative" and "IF".
constexpr std::array<std::string_view, kObjectKindCount> kKindNames = {
    "UNDEFINIERT",
    "Wurzel-Objekt",
    "Anweisung",
    "Prozedur-Aufruf",
    "Abbruch-Anweisung",
    "pre-abweisende Schleife",
    "post-abweisende Schleife",
    "Schleife fester Anzahl",
    "einfache Alternative",
    "mehrfache Alternative",
    "Parallel-Konstrukt",
    "Fallunterscheidung If",
    "Fallunterscheidung Case",
};

// A forgotten last entry still compiles and leaves an empty keyword.
constexpr std::array<std::string_view, kObjectKindCount> kKindKeywords = {
    "UNDEFINED", "ROOT", "ANWEISUNG", "PROCEDURE", "EXIT", "WHILE", "REPEAT",
    "FOR",       "IF",   "CASE",      "PARALLEL",  "XIF",  "XCASE",
};

}  // namespace

std::string_view ObjectKindName(ObjectKind kind) {
  // A kind read from a raw byte can exceed the table, so it is checked before indexing.
  if (!IsValidKind(kind)) return "???unbekannt???";
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::string_view ObjectKindKeyword(ObjectKind kind) {
  if (!IsValidKind(kind)) return {};
  return kKindKeywords[static_cast<std::size_t>(kind)];
}

}  // namespace zelm
