#pragma once
// The editor's command codes: what the key reader turns keys and pointer actions into. Control
// keys give their own code (^A = 1 ... ^Z = 26, Esc = 27); a few codes stand for keys that have
// no control letter of their own.
#include <cstdint>

namespace zelm {

enum EditorCommand : std::uint8_t {
  kCmdNone = 0,
  kCmdWordLeft = 1,       // ^A
  kCmdRestoreText = 2,    // F10
  kCmdPageDown = 3,       // ^C
  kCmdCharRight = 4,      // ^D
  kCmdLineUp = 5,         // ^E
  kCmdWordRight = 6,      // ^F
  kCmdDeleteChar = 7,     // ^G
  kCmdBackspace = 8,      // ^H
  kCmdTab = 9,            // ^I
  kCmdBlockPrefix = 11,   // ^K
  kCmdRepeatFind = 12,    // ^L
  kCmdEnter = 13,         // ^M
  kCmdSplitLine = 14,     // ^N
  kCmdLiteral = 16,       // ^P
  kCmdQuickPrefix = 17,   // ^Q
  kCmdPageUp = 18,        // ^R
  kCmdCharLeft = 19,      // ^S
  kCmdDeleteWord = 20,    // ^T
  kCmdToggleInsert = 22,  // ^V
  kCmdScrollUp = 23,      // ^W
  kCmdLineDown = 24,      // ^X
  kCmdDeleteLine = 25,    // ^Y
  kCmdScrollDown = 26,    // ^Z
  kCmdEscape = 27,
  kCmdAccept = 30,  // Alt+F4, a pointer button
  kCmdHelp = 31,    // F1
};

// Scan codes of the extended keys that the key reader translates.
enum class EditorScan : std::uint8_t {
  kF1 = 0x3B,
  kF10 = 0x44,
  kHome = 0x47,
  kUp = 0x48,
  kPgUp = 0x49,
  kLeft = 0x4B,
  kRight = 0x4D,
  kEnd = 0x4F,
  kDown = 0x50,
  kPgDn = 0x51,
  kIns = 0x52,
  kDel = 0x53,
  kAltF4 = 0x6B,
  kCtrlLeft = 0x73,
  kCtrlRight = 0x74,
  kCtrlEnd = 0x75,
  kCtrlPgDn = 0x76,
  kCtrlHome = 0x77,
  kCtrlPgUp = 0x84,
  kF11 = 0x85,
  kF12 = 0x86,
  // The mouse wheel (no PC key has these).
  kWheelUp = 0xF0,
  kWheelDown = 0xF1,
};

// A key code as the keyboard reader gives it: the character, or 1000 + scan code for an
// extended key.
inline constexpr int kExtendedKeyCodeBase = 1000;
// The code of a control letter: Ctrl('A') = 1 ... Ctrl('Z') = 26.
constexpr std::uint8_t Ctrl(char letter) { return static_cast<std::uint8_t>(letter - '@'); }
constexpr int ExtendedKey(int scan) { return kExtendedKeyCodeBase + scan; }
constexpr int ExtendedKey(EditorScan scan) { return ExtendedKey(static_cast<int>(scan)); }

}  // namespace zelm
