// The area × click kind table of the editor screen.
#include "app/dispatch_table.h"

#include <array>

#include "ui/area_table.h"

namespace zelm {
namespace {

using C = Command;
using Row = std::array<Command, 12>;

// Maps pointer actions and key codes to commands without running them. For the pointer, a table
// built at compile time holds one row per screen area and one column per click kind, and
// LookupCommand checks both numbers before reading it. Keys go through a switch instead; those
// that scroll also return an area number, so that the caller can treat them as a pointer action on
// that area. N marks a cell without a command, which differs from kNothing in that it leads to a
// hint.
constexpr C N = C::kNoOperation;

// A row that starts the same command for every long press and click, and hints otherwise.
constexpr Row PressAndClick(Command c) { return {c, c, c, c, c, c, N, N, N, N, N, N}; }

// Areas count from 1, so there is one row more than there are areas, and row 0 stays filled with
// N. The columns are 0 to 2 for a long press, 3 to 5 for a click, 6 to 8 for a double press and 9
// to 11 for a double click.
constexpr std::array<Row, kDispatchAreas + 1> MakeTable() {
  std::array<Row, kDispatchAreas + 1> t{};
  for (Row& row : t) row.fill(N);
  for (int area = kAreaStatement; area <= kAreaExit; ++area) {
    t[area] = {C::kInsertSymbol,
               C::kInsertSymbol,
               C::kInsertSymbol,
               C::kEditDefaultText,
               C::kEditDefaultText,
               C::kEditDefaultText,
               N,
               N,
               N,
               N,
               N,
               N};
  }
  t[kAreaStackDialog] = PressAndClick(C::kStackDialog);
  // Has to follow the row assignment, which sets columns 6 to 11 to N; 9 is the double click on
  // the left.
  t[kAreaStackDialog][9] = C::kStackDialog;
  t[kAreaClipboard] = {C::kClipboard, C::kClipboard, C::kClipboard, N, N, N, N, N, N, N, N, N};
  t[kAreaSystemSettings] = PressAndClick(C::kSystemSettings);
  t[kAreaSystemSettings][9] = C::kSystemSettings;
  t[kAreaLoad] = PressAndClick(C::kLoad);
  // Columns 1, 4 and 9 generate source, while 0, 2, 3 and 5 save.
  t[kAreaSave] = {
      C::kSave, C::kGenerateSource, C::kSave, C::kSave, C::kGenerateSource, C::kSave, N, N,
      N,        C::kGenerateSource, N,        N};
  t[kAreaPrint] = PressAndClick(C::kPrint);
  t[kAreaPrint][9] = C::kPrinterSettings;
  t[kAreaHelp].fill(C::kHelp);
  t[kAreaProgramEnd] = {N, N, N, C::kProgramEnd, C::kProgramEnd, C::kProgramEnd, N, N, N, N, N, N};
  t[kAreaWorkspace] = {C::kObjectOperation,
                       C::kObjectOperation,
                       C::kListOperation,
                       C::kWorkspaceClick,
                       C::kWorkspaceClick,
                       C::kWorkspaceClick,
                       N,
                       N,
                       N,
                       C::kOpenProcedure,
                       C::kCallStackBack,
                       N};
  t[kAreaTitleLine] = {C::kDeleteProgram,
                       C::kDeleteProgram,
                       C::kDeleteProgram,
                       C::kEditProgramName,
                       C::kNothing,
                       C::kNothing,
                       N,
                       N,
                       N,
                       N,
                       N,
                       N};
  // This loop and the next rely on the area constants between their two ends being consecutive.
  for (int area = kAreaScrollUpTop; area <= kAreaScrollRightRight; ++area) {
    t[area] = PressAndClick(C::kScrollStep);
  }
  for (int area = kAreaCornerTopLeft; area <= kAreaCornerBottomLeft; ++area) {
    t[area] = PressAndClick(C::kScrollJump);
  }
  return t;
}

// Being constexpr, the table is evaluated by the compiler, so an area constant beyond its last row
// stops the build instead of writing out of bounds.
constexpr auto kTable = MakeTable();

}  // namespace

Command LookupCommand(int area, int clickKind) {
  // Tested before the area, so kClickKindNone (12) gives kNothing even for an unknown area, and no
  // hint appears.
  if (clickKind < 0 || clickKind > 11) return C::kNothing;
  if (area < 1 || area > kDispatchAreas) return N;
  return kTable[area][clickKind];
}

const char* ClickKindName(int clickKind) {
  switch (clickKind) {
    case 0:
    case 1:
    case 2:
      return "Dauerdruck L oder R";
    case 3:
    case 4:
    case 5:
      return "Mausklick L oder R";
    case 6:
    case 7:
      return "Doppeldruck L oder R";
    case 8:
      return "Doppeldruck Mitte";
    case 9:
      return "Doppelklick Links";
    case 10:
      return "Doppelklick Rechts";
    case 11:
      return "Doppelklick Mitte";
    default:
      return "";
  }
}

int PaletteObjectKind(int area) {
  // Indexed by area - 1, and the kinds do not follow the order of the areas: area 7 gives 3, area
  // 9 gives 4.
  static constexpr std::array<int, 9> kKinds = {2, 5, 6, 7, 8, 9, 3, 10, 4};
  if (area < kAreaStatement || area > kAreaExit) return 0;
  return kKinds[area - 1];
}

KeyAction LookupKey(int code) {
  switch (code) {
    case kKeyEsc:
      return {KeyCommand::kResetPointer};
    case kKeyCtrlZ:
      return {KeyCommand::kUndo};
    case kKeyCtrlY:
      return {KeyCommand::kRedo};
    case kKeyAltE:
      return {KeyCommand::kEndAtOnce};
    case kKeyAltX:
      return {KeyCommand::kProgramEnd};
    case kKeyF1:
      return {KeyCommand::kHelp};
    case kKeyF4:
      return {KeyCommand::kTogglePreview};
    case kKeyF9:
      return {KeyCommand::kPageView};
    case kKeyHome:
    case kKeyCtrlHome:
      return {KeyCommand::kScrollHome};
    case kKeyEnd:
    case kKeyCtrlEnd:
      // The end of the structogram: its lower left corner, where its main column ends.
      return {KeyCommand::kScrollJump, kAreaCornerBottomLeft};
    case kKeyUp:
      return {KeyCommand::kScroll, kAreaScrollUpTop};
    case kKeyLeft:
      return {KeyCommand::kScroll, kAreaScrollLeftLeft};
    case kKeyRight:
      return {KeyCommand::kScroll, kAreaScrollRightLeft};
    case kKeyDown:
      return {KeyCommand::kScroll, kAreaScrollDownTop};
    // The wheel uses the same areas as the arrow keys, but as a click instead of a long press.
    case kKeyWheelUp:
      return {KeyCommand::kScrollClick, kAreaScrollUpTop};
    case kKeyWheelDown:
      return {KeyCommand::kScrollClick, kAreaScrollDownTop};
    case kKeyWheelLeft:
      return {KeyCommand::kScrollClick, kAreaScrollLeftLeft};
    case kKeyWheelRight:
      return {KeyCommand::kScrollClick, kAreaScrollRightLeft};
    default:
      // An unknown key gives kNone with area 0.
      return {};
  }
}

}  // namespace zelm
