#pragma once
// The main loop's dispatch: which command a pointer action of a click kind on a screen area
// starts, which command a key starts, and the hint that names a click kind where no command
// exists. Kept as data so the whole table can be checked in one place.
#include <cstdint>

namespace zelm {

enum class Command : std::uint8_t {
  kNoOperation,  // the hint of the click kind's column
  kNothing,      // no operation and no redraw
  kInsertSymbol,
  kEditDefaultText,
  kStackDialog,
  kClipboard,
  kSystemSettings,
  kLoad,
  kSave,
  kGenerateSource,
  kPrint,
  kPrinterSettings,
  kHelp,
  kProgramEnd,
  kObjectOperation,
  kListOperation,
  kWorkspaceClick,
  kOpenProcedure,
  kCallStackBack,
  kDeleteProgram,
  kEditProgramName,
  kScrollStep,
  kScrollJump,
};

inline constexpr int kClickKindNone = 12;
inline constexpr int kDispatchAreas = 32;

// The command of area (any number; 0 and unknown areas give kNoOperation) and clickKind 0..11.
Command LookupCommand(int area, int clickKind);

// The action's name shown by the hint of a click kind 0..11.
const char* ClickKindName(int clickKind);

// The ObjectKind inserted from palette area 1..9.
int PaletteObjectKind(int area);

enum class KeyCommand : std::uint8_t {
  kNone,
  kResetPointer,
  kEndAtOnce,
  kProgramEnd,
  kHelp,
  kTogglePreview,
  kPageView,
  kScrollHome,
  kScrollJump,   // as a click on the key's corner button
  kScroll,       // as a long press with the left button on the key's scroll area
  kScrollClick,  // the mouse wheel: as a click on the scroll area
  kUndo,         // with Shift held: redo
  kRedo,
};

struct KeyAction {
  KeyCommand command = KeyCommand::kNone;
  int scrollArea = 0;  // for kScroll, kScrollClick and kScrollJump
};

// Key codes as the loop sees them: a character's code, 1000 + scan code for an extended key.
inline constexpr int kKeyCtrlY = 25;
inline constexpr int kKeyCtrlZ = 26;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyAltE = 1018;
inline constexpr int kKeyAltX = 1045;
inline constexpr int kKeyF1 = 1059;
inline constexpr int kKeyF4 = 1062;
inline constexpr int kKeyF9 = 1067;
inline constexpr int kKeyHome = 1071;
inline constexpr int kKeyUp = 1072;
inline constexpr int kKeyLeft = 1075;
inline constexpr int kKeyRight = 1077;
inline constexpr int kKeyEnd = 1079;
inline constexpr int kKeyDown = 1080;
inline constexpr int kKeyCtrlEnd = 1117;
inline constexpr int kKeyCtrlHome = 1119;
inline constexpr int kKeyWheelUp = 1240;
inline constexpr int kKeyWheelDown = 1241;
inline constexpr int kKeyWheelLeft = 1242;
inline constexpr int kKeyWheelRight = 1243;

KeyAction LookupKey(int code);

}  // namespace zelm
