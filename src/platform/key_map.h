#pragma once
// PC keyboard codes: each key press becomes a (character, scan code) pair as the BIOS keyboard
// buffer holds it. Extended keys (function keys, cursor keys, Alt combinations) have character 0.
// The SDL back end and the headless script both go through these tables.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelm {

struct KeyStroke {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// No PC key has scan code 255: the marker of a typed character that code page 437 cannot hold.
inline constexpr KeyStroke kRejectedCharacter{0, 0xFF};

enum KeyModifier : unsigned {
  kModNone = 0,
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
};

enum class NamedKey {
  kEnter,
  kEsc,
  kTab,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Scan codes of the keys the program names.
inline constexpr std::uint8_t kScanEsc = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28,
                              kScanF1 = 59, kScanF10 = 68, kScanHome = 71, kScanUp = 72,
                              kScanPgUp = 73, kScanLeft = 75, kScanRight = 77, kScanEnd = 79,
                              kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
                              kScanF11 = 133, kScanF12 = 134;

// The mouse wheel arrives as extended keys of scan codes that no PC key has, so that every
// dialog that reads keys can scroll with it (1240 up, 1241 down, 1242 left, 1243 right); with
// Shift the vertical wheel turns horizontal.
inline constexpr std::uint8_t kScanWheelUp = 0xF0, kScanWheelDown = 0xF1, kScanWheelLeft = 0xF2,
                              kScanWheelRight = 0xF3;
// One notch of the wheel: dy > 0 away from the user (up), dx > 0 to the right.
std::optional<KeyStroke> WheelKey(int dx, int dy, bool shift);

// A named key with modifiers (Shift+F1, Ctrl+Left, Alt+F4, ...); nothing when the PC keyboard
// gives no code for the combination.
std::optional<KeyStroke> MapNamedKey(NamedKey key, unsigned modifiers);
// A character key (ASCII or CP437) with modifiers: plain and Shift give the character with the
// key's scan code; Ctrl+letter gives 1..26; Alt+letter or Alt+digit gives character 0 and the
// key's scan code.
std::optional<KeyStroke> MapCharKey(std::uint8_t cp437, unsigned modifiers);
// The scan code of the key that types a CP437 character on a German PC keyboard (0 if none).
std::uint8_t ScanCodeOf(std::uint8_t cp437);

// Parses a key name of the script: "a", "Enter", "F1", "Alt+X", "Ctrl+K", "Shift+Tab", ...,
// and the wheel: "WheelUp", "WheelDown", "Shift+WheelUp" (left), "WheelLeft", "WheelRight".
std::optional<KeyStroke> ParseKeyName(std::string_view name);
// The modifiers (KeyModifier bits) named in front of a key name of the script.
unsigned KeyNameModifiers(std::string_view name);
// The keys that type a UTF-8 text character by character; characters without a CP437 form are
// skipped.
// Text typed or pasted as keys: each character as its CP437 code or its nearest CP437 form;
// a character with neither becomes kRejectedCharacter, which the keyboard buffer does not keep
// but reports, so that the program can sound the error beep at the place it arrived.
std::vector<KeyStroke> TextToKeys(std::string_view utf8);

}  // namespace zelm
