// The key reader: the blinking-cursor wait and the translation of extended keys.
#include "editor/key_reader.h"

#include <cstdlib>

#include "editor/command_codes.h"

namespace zelm {
namespace {

// Turns one key or pointer action into one command code per call. ReadKeyCommand hands out a
// stored second half first and otherwise blocks in WaitInput, which polls keys before the pointer
// and blinks the cursor between polls. WaitInput reports an extended key as 0 and leaves its scan
// code in scanWaiting_; ReadKeyCommand then looks it up in the table, or passes it on raw when the
// literal flag is set.
struct Translation {
  EditorScan scan;
  std::uint8_t first;
  std::uint8_t second;  // 0: a one-code key
};

constexpr Translation kTranslations[] = {
    {EditorScan::kF1, kCmdHelp, 0},
    {EditorScan::kF10, kCmdRestoreText, 0},
    {EditorScan::kHome, kCmdQuickPrefix, Ctrl('S')},
    {EditorScan::kUp, kCmdLineUp, 0},
    {EditorScan::kPgUp, kCmdPageUp, 0},
    {EditorScan::kLeft, kCmdCharLeft, 0},
    {EditorScan::kRight, kCmdCharRight, 0},
    {EditorScan::kEnd, kCmdQuickPrefix, Ctrl('D')},
    {EditorScan::kDown, kCmdLineDown, 0},
    {EditorScan::kPgDn, kCmdPageDown, 0},
    {EditorScan::kIns, kCmdToggleInsert, 0},
    {EditorScan::kDel, kCmdDeleteChar, 0},
    {EditorScan::kAltF4, kCmdAccept, 0},
    {EditorScan::kCtrlLeft, kCmdWordLeft, 0},
    {EditorScan::kCtrlRight, kCmdWordRight, 0},
    {EditorScan::kCtrlEnd, kCmdQuickPrefix, Ctrl('X')},
    {EditorScan::kCtrlPgDn, kCmdQuickPrefix, Ctrl('C')},
    {EditorScan::kCtrlHome, kCmdQuickPrefix, Ctrl('E')},
    {EditorScan::kCtrlPgUp, kCmdQuickPrefix, Ctrl('R')},
    {EditorScan::kF11, kCmdBlockPrefix, Ctrl('B')},
    {EditorScan::kF12, kCmdBlockPrefix, Ctrl('K')},
    {EditorScan::kWheelUp, kCmdScrollUp, 0},
    {EditorScan::kWheelDown, kCmdScrollDown, 0},
};

}  // namespace

std::uint8_t KeyReader::WaitInput(int column, int row) {
  screen_.PlaceCursor(column, row);
  bool showing = true;
  screen_.ShowCursor(true);
  std::uint32_t lastToggle = input_.Ticks();
  std::uint8_t code = 0;
  for (;;) {
    if (input_.KeyWaiting()) {
      const int key = input_.ReadKeyCode();
      if (key >= kExtendedKeyCodeBase) {
        scanWaiting_ = key - kExtendedKeyCodeBase;
        code = 0;
      } else {
        scanWaiting_ = -1;
        code = static_cast<std::uint8_t>(key);
      }
      break;
    }
    int dx = 0;
    int dy = 0;
    input_.ReadMotion(dx, dy);
    if ((dx != 0 || dy != 0) && mouseSteering_) {
      // The larger movement wins and a tie goes to the vertical: dx 3 with dy -3 gives line up.
      if (std::abs(dx) > std::abs(dy)) {
        code = dx > 0 ? kCmdCharRight : kCmdCharLeft;
      } else {
        code = dy < 0 ? kCmdLineUp : kCmdLineDown;
      }
      break;
    }
    // A button counts only in a pass without motion. Waiting for its release keeps one press from
    // being accepted again by the next call.
    if (dx == 0 && dy == 0 && input_.ButtonsDown() != 0) {
      while (input_.ButtonsDown() != 0) input_.Idle();
      code = kCmdAccept;
      break;
    }
    input_.Idle();
    // Unsigned subtraction keeps the interval right even when the tick counter wraps past zero.
    if (input_.Ticks() - lastToggle >= kCursorBlinkTicks) {
      lastToggle = input_.Ticks();
      showing = !showing;
      screen_.ShowCursor(showing);
    }
  }
  // In the dark half of the blink the noted pixels are already back, so only a visible bar has to
  // be removed.
  if (showing) screen_.ShowCursor(false);
  return code;
}

std::uint8_t KeyReader::ReadKeyCommand(int column, int row) {
  if (pending_ != 0) {
    const std::uint8_t code = pending_;
    pending_ = 0;
    return code;
  }
  const std::uint8_t a = WaitInput(column, row);
  if (literal_) {
    literal_ = false;
    // The caller gets 0 now and the scan code itself on the next call, bypassing the table.
    if (a == 0 && scanWaiting_ >= 0) {
      pending_ = static_cast<std::uint8_t>(scanWaiting_);
      scanWaiting_ = -1;
    }
    return a;
  }
  if (a == kCmdLiteral) {
    literal_ = true;
    return a;
  }
  if (a != 0) return a;
  if (scanWaiting_ < 0) return 0;
  const int scan = scanWaiting_;
  scanWaiting_ = -1;
  for (const Translation& t : kTranslations) {
    if (static_cast<int>(t.scan) == scan) {
      // Home returns kCmdQuickPrefix here and Ctrl('S') on the next call; a one-code key stores 0,
      // which means nothing is pending.
      pending_ = t.second;
      return t.first;
    }
  }
  return 0;
}

}  // namespace zelm
