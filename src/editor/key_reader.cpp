// The key reader: the blinking-cursor wait and the translation of extended keys.
#include "editor/key_reader.h"

#include <cstdlib>

#include "editor/command_codes.h"

namespace zelm {
namespace {

struct Translation {
  std::uint8_t scan;
  std::uint8_t first;
  std::uint8_t second;  // 0: a one-code key
};

constexpr Translation kTranslations[] = {
    {kScanF1, kCmdHelp, 0},
    {kScanF10, kCmdRestoreText, 0},
    {kScanHome, kCmdQuickPrefix, Ctrl('S')},
    {kScanUp, kCmdLineUp, 0},
    {kScanPgUp, kCmdPageUp, 0},
    {kScanLeft, kCmdCharLeft, 0},
    {kScanRight, kCmdCharRight, 0},
    {kScanEnd, kCmdQuickPrefix, Ctrl('D')},
    {kScanDown, kCmdLineDown, 0},
    {kScanPgDn, kCmdPageDown, 0},
    {kScanIns, kCmdToggleInsert, 0},
    {kScanDel, kCmdDeleteChar, 0},
    {kScanAltF4, kCmdAccept, 0},
    {kScanCtrlLeft, kCmdWordLeft, 0},
    {kScanCtrlRight, kCmdWordRight, 0},
    {kScanCtrlEnd, kCmdQuickPrefix, Ctrl('X')},
    {kScanCtrlPgDn, kCmdQuickPrefix, Ctrl('C')},
    {kScanCtrlHome, kCmdQuickPrefix, Ctrl('E')},
    {kScanCtrlPgUp, kCmdQuickPrefix, Ctrl('R')},
    {kScanF11, kCmdBlockPrefix, Ctrl('B')},
    {kScanF12, kCmdBlockPrefix, Ctrl('K')},
};

}  // namespace

std::uint8_t KeyReader::WaitInput(int column, int row) {
  screen_.PlaceCursor(column, row);
  bool showing = true;
  screen_.ShowCursor(true);
  int polls = 0;
  std::uint8_t code = 0;
  for (;;) {
    if (input_.KeyWaiting()) {
      const int key = input_.ReadKeyCode();
      if (key >= kExtendedKeyBase) {
        scanWaiting_ = key - kExtendedKeyBase;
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
      if (std::abs(dx) > std::abs(dy)) {
        code = dx > 0 ? kCmdCharRight : kCmdCharLeft;
      } else {
        code = dy < 0 ? kCmdLineUp : kCmdLineDown;
      }
      break;
    }
    if (dx == 0 && dy == 0 && input_.ButtonsDown() != 0) {
      while (input_.ButtonsDown() != 0) input_.Idle();
      code = kCmdAccept;
      break;
    }
    input_.Idle();
    if (++polls % kCursorBlinkPolls == 0) {
      showing = !showing;
      screen_.ShowCursor(showing);
    }
  }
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
    if (t.scan == scan) {
      pending_ = t.second;
      return t.first;
    }
  }
  return 0;
}

}  // namespace zelm
