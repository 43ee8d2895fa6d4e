// Pointer and keyboard input (see pointer.h).
#include "ui/pointer.h"

#include "platform/platform.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {

namespace {

// Turns mouse states and keystrokes into event numbers and click kinds. The last driver reading is
// kept in ui.pointer: ReadPointer refreshes it, and the waits judge buttons and position from that
// copy. The press and release waits are WaitEvent with different masks and wanted values, while
// PollClick starts with WaitAnyPress and then times the buttons itself. InitPointer has to come
// first, because ShowPointer and HidePointer rely on the visible flag it clears.
constexpr std::uint8_t kAllButtons = kButtonLeft | kButtonRight | kButtonMiddle;
constexpr std::uint8_t kCharEnter = 13;

// Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x00000010 is 32 ticks.
std::uint32_t Elapsed(const Ui& ui, std::uint32_t t0) { return ui.platform.clock.Ticks() - t0; }

// Takes the key out of the buffer. An extended key has character 0, so scan code 59 gives -1059.
int KeyEvent(Ui& ui) {
  const KeyStroke key = ui.platform.keyboard.ReadKey();
  if (key.ch == kCharEnter) return kEventEnter;
  if (key.ch != 0) return -static_cast<int>(key.ch);
  return -(kExtendedKeyBase + key.scan);
}

// count is the left-button kind of its group of three, and the button adds 0, 1 or 2: kClickLeft
// (3) with the right button gives 4, kClickRight. Other combinations, such as left with middle,
// have no kind.
ClickKind KindFor(int count, std::uint8_t state) {
  int offset = 0;
  switch (state) {
    case kButtonLeft: offset = 0; break;
    case kButtonRight: offset = 1; break;
    case kButtonLeft | kButtonRight:
    case kButtonMiddle: offset = 2; break;
    default: return kNoPointerAction;
  }
  return static_cast<ClickKind>(count + offset);
}

}  // namespace

bool InitPointer(Ui& ui) {
  Platform& p = ui.platform;
  // On Hercules the driver draws its pointer on the graphics page only in video mode 6.
  if (p.graphics.Mode().driver == kHercMono) p.bios.videoModeByte = 6;
  // Reset is called only if a driver is present; it answers -1 when it finds a mouse.
  const bool present = p.mouse.Present() && p.mouse.Reset() == -1;
  ui.pointer.mousePresent = present;
  ui.pointer.visible = false;
  ui.pointer.x = 0;
  ui.pointer.y = 0;
  return present;
}

// The driver counts hides and shows; the ui calls it only when the visibility changes, so that an
// unbalanced pair can never leave the pointer hidden for good.
void ShowPointer(Ui& ui) {
  if (ui.pointer.visible) return;
  ui.platform.mouse.Show();
  ui.pointer.visible = true;
}

void HidePointer(Ui& ui) {
  if (!ui.pointer.visible) return;
  ui.platform.mouse.Hide();
  ui.pointer.visible = false;
}

void TogglePointer(Ui& ui) {
  if (ui.pointer.visible) {
    HidePointer(ui);
  } else {
    ShowPointer(ui);
  }
}

void ReadPointer(Ui& ui) {
  const MouseState state = ui.platform.mouse.Read();
  ui.pointer.buttons = state.buttons;
  ui.pointer.x = state.x;
  ui.pointer.y = state.y;
}

bool ButtonDown(Ui& ui, std::uint8_t mask) {
  ReadPointer(ui);
  return (ui.pointer.buttons & mask) != 0;
}

// PointerX and PointerY each read the driver anew, so a pair taken from both may mix two
// positions. ReadPointer followed by the fields gives a matching pair.
int PointerX(Ui& ui) {
  ReadPointer(ui);
  return ui.pointer.x;
}

int PointerY(Ui& ui) {
  ReadPointer(ui);
  return ui.pointer.y;
}

void SetPointerPos(Ui& ui, int x, int y) {
  ui.platform.mouse.SetPosition(x, y);
  // Toggling twice leaves the visibility as it was and makes a visible pointer be drawn again at
  // its new place.
  TogglePointer(ui);
  TogglePointer(ui);
  ui.pointer.x = x;
  ui.pointer.y = y;
}

void SetPointerShape(Ui& ui, const PointerShape& shape) { ui.platform.mouse.SetShape(shape); }

void SetPointerShape(Ui& ui, PointerShapeId shape) { SetPointerShape(ui, GetPointerShape(shape)); }

void ReadMotion(Ui& ui, int& dx, int& dy) {
  const Motion motion = ui.platform.mouse.ReadMotion();
  dx = motion.dx;
  dy = motion.dy;
}

void SetSensitivity(Ui& ui, int x, int y) {
  ui.platform.mouse.SetSensitivity(x, y);
  ui.pointer.sensitivityX = x;
  ui.pointer.sensitivityY = y;
}

// A waiting key wins over the buttons. With kNoTimeout the elapsed time can never exceed the
// limit, so the wait has no end of its own.
int WaitEvent(Ui& ui, const AreaTable& table, std::uint8_t mask, int wanted,
              std::uint32_t timeout) {
  const std::uint32_t t0 = ui.platform.clock.Ticks();
  for (;;) {
    // The time is checked before anything is read, so an event that arrives after the time-out
    // is never taken.
    if (Elapsed(ui, t0) > timeout) return 0;
    if (KeyWaiting(ui)) return KeyEvent(ui);
    ReadPointer(ui);
    const int buttons = ui.pointer.buttons & mask;
    // The masked buttons must equal wanted exactly: WaitLeftPress goes on waiting while the right
    // button is down too. A wanted value of 0 is met at once if the buttons are already up.
    if (wanted == kWantedAny ? buttons != 0 : buttons == wanted) break;
    ui.platform.Idle();
  }
  const int area = FindArea(table, ui.pointer.x, ui.pointer.y);
  if (area == 0 && ui.pointer.beepOnMiss) Beep(ui);
  return area;
}

int WaitLeftPress(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  return WaitEvent(ui, table, kButtonLeft | kButtonRight, kButtonLeft, timeout);
}

int WaitAnyPress(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  return WaitEvent(ui, table, kAllButtons, kWantedAny, timeout);
}

int WaitLeftRelease(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  return WaitEvent(ui, table, kButtonLeft, 0, timeout);
}

int WaitRightRelease(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  return WaitEvent(ui, table, kButtonRight, 0, timeout);
}

int WaitAllReleased(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  return WaitEvent(ui, table, kAllButtons, 0, timeout);
}

PollResult PollClick(Ui& ui, const AreaTable& table, std::uint32_t timeout) {
  PollResult result;
  result.event = WaitAnyPress(ui, table, timeout);
  // Keys, time-outs and misses leave with kNoPointerAction.
  if (result.event <= 0) return result;

  const std::uint8_t mask = ui.pointer.buttons & kAllButtons;
  std::uint8_t state = mask;
  const auto t1 = static_cast<std::uint32_t>(ui.pointer.t1);
  const auto t2 = static_cast<std::uint32_t>(ui.pointer.t2);
  // Only the buttons of the first press count as held; one that joins later may come and go.
  const auto held = [&] { return (ui.pointer.buttons & mask) == mask; };

  // Hold phase: a second button pressed meanwhile joins the state.
  std::uint32_t t0 = ui.platform.clock.Ticks();
  while (Elapsed(ui, t0) <= t1) {
    ReadPointer(ui);
    if (!held()) break;
    // The last reading before the release decides, so a joined button that is let go early drops
    // out again.
    state = ui.pointer.buttons & kAllButtons;
    ui.platform.Idle();
  }

  int count = 0;
  if (!held()) {
    // Released within t1: a second press within t2 makes it a double action.
    t0 = ui.platform.clock.Ticks();
    bool secondPress = false;
    while (Elapsed(ui, t0) <= t2) {
      ReadPointer(ui);
      if (held()) {
        secondPress = true;
        break;
      }
      ui.platform.Idle();
    }
    if (!secondPress) {
      // A single click is known only after t2 has run out without a second press.
      count = kClickLeft;
    } else {
      t0 = ui.platform.clock.Ticks();
      bool released = false;
      while (Elapsed(ui, t0) <= t1) {
        ReadPointer(ui);
        if (!held()) {
          released = true;
          break;
        }
        ui.platform.Idle();
      }
      // The second press gets its own t1: let go in time it is a double click (9), otherwise a
      // double press (6).
      count = released ? kDoubleClickLeft : kDoublePressLeft;
    }
  }
  result.kind = KindFor(count, state);
  return result;
}

// Gives positive codes, and Enter as plain 13, unlike the event results of WaitEvent.
int ReadKeyCode(Ui& ui) {
  while (!KeyWaiting(ui)) ui.platform.Idle();
  const KeyStroke key = ui.platform.keyboard.ReadKey();
  return key.ch != 0 ? key.ch : kExtendedKeyBase + key.scan;
}

int WaitKey(Ui& ui) {
  int code = 0;
  while (code == 0) code = ReadKeyCode(ui);
  return code;
}

bool KeyWaiting(Ui& ui) { return ui.platform.keyboard.KeyWaiting(); }

}  // namespace zelm
