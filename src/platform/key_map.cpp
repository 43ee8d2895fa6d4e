// PC key codes of a German keyboard: the scan code of each key position and the codes the BIOS
// gives for the key with Shift, Ctrl and Alt.
#include "platform/key_map.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/cp437.h"

namespace zelm {
namespace {

// Turns named keys, characters, wheel notches and whole texts into KeyStroke pairs. ParseKeyName
// strips the modifiers off a script name and passes the rest to WheelKey, MapNamedKey or
// MapCharKey; TextToKeys builds its strokes without modifiers. Named keys are looked up in
// kNamedKeys, characters in a scan table built at compile time plus the CP437 cases in ScanCodeOf.
// Where several modifiers are given for a key, Alt wins over Ctrl and Ctrl over Shift. No state is
// kept between calls.
struct NamedKeyCodes {
  NamedKey key;
  const char* name;
  // (character, scan) plain, then the scan code with Shift, Ctrl and Alt (character 0); a
  // character of -1 means the plain key is an extended key (character 0).
  int ch;
  std::uint8_t scan, shiftScan, ctrlScan, altScan;
  int ctrlCh;  // the character with Ctrl when it is not extended, else -1
};

// MapNamedKey finds an entry by its key, so the order is free, but a NamedKey without an entry
// maps to nothing, and TextToKeys dereferences the results for Enter and Tab unchecked.
constexpr NamedKeyCodes kNamedKeys[] = {
    {NamedKey::kEnter, "Enter", 13, 28, 28, 28, 28, 10},
    {NamedKey::kEsc, "Esc", 27, 1, 1, 1, 1, 27},
    {NamedKey::kTab, "Tab", 9, 15, 15, 148, 165, -1},
    {NamedKey::kBackspace, "Backspace", 8, 14, 14, 14, 14, 127},
    {NamedKey::kUp, "Up", -1, 72, 72, 141, 152, -1},
    {NamedKey::kDown, "Down", -1, 80, 80, 145, 160, -1},
    {NamedKey::kLeft, "Left", -1, 75, 75, 115, 155, -1},
    {NamedKey::kRight, "Right", -1, 77, 77, 116, 157, -1},
    {NamedKey::kHome, "Home", -1, 71, 71, 119, 151, -1},
    {NamedKey::kEnd, "End", -1, 79, 79, 117, 159, -1},
    {NamedKey::kPgUp, "PgUp", -1, 73, 73, 132, 153, -1},
    {NamedKey::kPgDn, "PgDn", -1, 81, 81, 118, 161, -1},
    {NamedKey::kIns, "Ins", -1, 82, 82, 146, 162, -1},
    {NamedKey::kDel, "Del", -1, 83, 83, 147, 163, -1},
    {NamedKey::kF1, "F1", -1, 59, 84, 94, 104, -1},
    {NamedKey::kF2, "F2", -1, 60, 85, 95, 105, -1},
    {NamedKey::kF3, "F3", -1, 61, 86, 96, 106, -1},
    {NamedKey::kF4, "F4", -1, 62, 87, 97, 107, -1},
    {NamedKey::kF5, "F5", -1, 63, 88, 98, 108, -1},
    {NamedKey::kF6, "F6", -1, 64, 89, 99, 109, -1},
    {NamedKey::kF7, "F7", -1, 65, 90, 100, 110, -1},
    {NamedKey::kF8, "F8", -1, 66, 91, 101, 111, -1},
    {NamedKey::kF9, "F9", -1, 67, 92, 102, 112, -1},
    {NamedKey::kF10, "F10", -1, 68, 93, 103, 113, -1},
    {NamedKey::kF11, "F11", -1, 133, 135, 137, 139, -1},
    {NamedKey::kF12, "F12", -1, 134, 136, 138, 140, -1},
};

// Scan code of the key that types each ASCII character on a German keyboard (Shift and AltGr
// combinations included); 0 where no key types it.
constexpr std::array<std::uint8_t, 128> MakeAsciiScans() {
  // Zero-filled first, so characters not assigned below, control codes among them, keep scan code
  // 0.
  std::array<std::uint8_t, 128> t{};
  const char* row1 = "1234567890";
  for (int i = 0; i < 10; ++i) t[std::uint8_t(row1[i])] = std::uint8_t(2 + i);
  // The NUL holds the place of Shift+3 so that the later characters keep their index: '$' at index
  // 3 gets 5, the code of '4'.
  const char* shifted1 = "!\"\0$%&/()=";  // Shift + 1..0 (Shift+3 is the section sign)
  for (int i = 0; i < 10; ++i)
    if (shifted1[i] != 0) t[std::uint8_t(shifted1[i])] = std::uint8_t(2 + i);
  const char* q = "qwertzuiop";
  for (int i = 0; i < 10; ++i) t[std::uint8_t(q[i])] = std::uint8_t(16 + i);
  const char* a = "asdfghjkl";
  for (int i = 0; i < 9; ++i) t[std::uint8_t(a[i])] = std::uint8_t(30 + i);
  const char* y = "yxcvbnm";
  for (int i = 0; i < 7; ++i) t[std::uint8_t(y[i])] = std::uint8_t(44 + i);
  // Runs after the three letter rows are filled, because capitals copy the lower-case entry: 'Q'
  // takes 16 from 'q'.
  for (int c = 'a'; c <= 'z'; ++c) t[c - 'a' + 'A'] = t[c];
  t['?'] = t['\\'] = 12;
  t['`'] = 13;
  t['+'] = t['*'] = t['~'] = 27;
  t['^'] = 41;
  t['#'] = t['\''] = 43;
  t[','] = t[';'] = 51;
  t['.'] = t[':'] = 52;
  t['-'] = t['_'] = 53;
  t[' '] = 57;
  t['<'] = t['>'] = t['|'] = 86;
  t['@'] = 16;
  t['{'] = 8;
  t['['] = 9;
  t[']'] = 10;
  t['}'] = 11;
  return t;
}
constexpr auto kAsciiScans = MakeAsciiScans();

// tolower is undefined for negative values other than EOF, hence the casts to unsigned char; the
// size check keeps b[i] in range.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StripPrefix(std::string_view& s, std::string_view prefix) {
  // The strict comparison leaves at least one character behind, so "Alt+" alone is not stripped
  // and "Shift++" still names the plus key.
  if (s.size() > prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix)) {
    s.remove_prefix(prefix.size());
    return true;
  }
  return false;
}

}  // namespace

std::uint8_t ScanCodeOf(std::uint8_t c) {
  if (c < 128) return kAsciiScans[c];
  switch (c) {
    case 132:
    case 142:
      return 40;  // ä Ä
    case 148:
    case 153:
      return 39;  // ö Ö
    case 129:
    case 154:
      return 26;  // ü Ü
    case 225:
      return 12;  // ß
    case 21:
      return 4;  // § (Shift+3)
    case 248:
      return 41;  // ° (Shift+^)
    case 253:
      return 3;  // ² (AltGr+2)
    case 230:
      return 50;  // µ (AltGr+m)
    default:
      return 0;
  }
}

std::optional<KeyStroke> MapNamedKey(NamedKey key, unsigned modifiers) {
  for (const NamedKeyCodes& k : kNamedKeys) {
    if (k.key != key) continue;
    if (modifiers & kModAlt) return KeyStroke{0, k.altScan};
    if (modifiers & kModCtrl) {
      if (k.ctrlCh >= 0) return KeyStroke{std::uint8_t(k.ctrlCh), k.ctrlScan};
      return KeyStroke{0, k.ctrlScan};
    }
    if (modifiers & kModShift) {
      // Must come before the test of k.ch: Tab has character 9, so Shift+Tab would otherwise
      // return the plain (9, 15).
      if (key == NamedKey::kTab) return KeyStroke{0, 15};  // back tab
      if (k.ch >= 0) return KeyStroke{std::uint8_t(k.ch), k.scan};
      return KeyStroke{0, k.shiftScan};
    }
    if (k.ch >= 0) return KeyStroke{std::uint8_t(k.ch), k.scan};
    return KeyStroke{0, k.scan};
  }
  return std::nullopt;
}

std::optional<KeyStroke> MapCharKey(std::uint8_t c, unsigned modifiers) {
  // A scan code of 0 does not fail the mapping: an unlisted character still comes back with scan 0
  // when plain or shifted.
  const std::uint8_t scan = ScanCodeOf(c);
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (modifiers & kModAlt) {
    if (letter) return KeyStroke{0, scan};
    // Digits with Alt do not use their own scan codes: '1' gives 120, '9' gives 128, and '0'
    // follows with 129.
    if (c >= '1' && c <= '9') return KeyStroke{0, std::uint8_t(120 + (c - '1'))};
    if (c == '0') return KeyStroke{0, 129};
    if (c == '-') return KeyStroke{0, 130};
    return std::nullopt;
  }
  if (modifiers & kModCtrl) {
    // Setting bit 0x20 folds capitals to lower case, so 'k' and 'K' both give 107 - 97 + 1 = 11
    // with scan code 37.
    if (letter) return KeyStroke{std::uint8_t((c | 0x20) - 'a' + 1), scan};
    return std::nullopt;
  }
  if ((modifiers & kModShift) && c >= 'a' && c <= 'z') return KeyStroke{std::uint8_t(c - 32), scan};
  return KeyStroke{c, scan};
}

std::optional<KeyStroke> WheelKey(int dx, int dy, bool shift) {
  // Wheel up with Shift: dy 1 becomes dx -1, which is left. A notch that already has a dx is not
  // turned.
  if (shift && dx == 0) {
    dx = -dy;
    dy = 0;
  }
  if (dy > 0) return KeyStroke{0, kScanWheelUp};
  if (dy < 0) return KeyStroke{0, kScanWheelDown};
  if (dx < 0) return KeyStroke{0, kScanWheelLeft};
  if (dx > 0) return KeyStroke{0, kScanWheelRight};
  return std::nullopt;
}

// The view is passed by value, so stripping does not alter the caller's. Bits are returned even
// for combinations that map to no key, such as Ctrl+1.
unsigned KeyNameModifiers(std::string_view name) {
  unsigned mods = kModNone;
  for (bool again = true; again;) {
    again = false;
    if (StripPrefix(name, "Alt+")) mods |= kModAlt, again = true;
    if (StripPrefix(name, "Ctrl+")) mods |= kModCtrl, again = true;
    if (StripPrefix(name, "Shift+")) mods |= kModShift, again = true;
  }
  return mods;
}

std::optional<KeyStroke> ParseKeyName(std::string_view name) {
  unsigned mods = kModNone;
  // Repeats until a pass strips nothing, so the prefixes may come in any order: "Shift+Alt+X"
  // loses Shift in the first pass and Alt in the second, then gives (0, 45).
  for (bool again = true; again;) {
    again = false;
    if (StripPrefix(name, "Alt+")) mods |= kModAlt, again = true;
    if (StripPrefix(name, "Ctrl+")) mods |= kModCtrl, again = true;
    if (StripPrefix(name, "Shift+")) mods |= kModShift, again = true;
  }
  if (name.empty()) return std::nullopt;
  const bool shift = (mods & kModShift) != 0;
  if (EqualsNoCase(name, "WheelUp")) return WheelKey(0, 1, shift);
  if (EqualsNoCase(name, "WheelDown")) return WheelKey(0, -1, shift);
  if (EqualsNoCase(name, "WheelLeft")) return WheelKey(-1, 0, shift);
  if (EqualsNoCase(name, "WheelRight")) return WheelKey(1, 0, shift);
  for (const NamedKeyCodes& k : kNamedKeys)
    if (EqualsNoCase(name, k.name)) return MapNamedKey(k.key, mods);
  if (EqualsNoCase(name, "Space")) return MapCharKey(' ', mods);
  const std::u32string cps = DecodeUtf8(name);
  if (cps.size() != 1) return std::nullopt;
  auto c = UnicodeToCp437(cps[0]);
  if (!c || *c < 32) return std::nullopt;
  return MapCharKey(*c, mods);
}

std::vector<KeyStroke> TextToKeys(std::string_view utf8) {
  std::vector<KeyStroke> keys;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\n' || cp == '\r') {
      keys.push_back(*MapNamedKey(NamedKey::kEnter, kModNone));
      continue;
    }
    if (cp == '\t') {
      keys.push_back(*MapNamedKey(NamedKey::kTab, kModNone));
      continue;
    }
    if (cp < 32 || cp == 0x7F) continue;
    const std::string text = NearestCp437(cp);
    if (text.empty()) {
      keys.push_back(kRejectedCharacter);
      continue;
    }
    // The nearest form may be longer than one character; each of its characters becomes a key of
    // its own.
    for (char ch : text) {
      const auto c = std::uint8_t(ch);
      keys.push_back(KeyStroke{c, ScanCodeOf(c)});
    }
  }
  return keys;
}

}  // namespace zelm
