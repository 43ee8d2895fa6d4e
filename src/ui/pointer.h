#pragma once
// Pointer and keyboard input: the mouse driver's services, the waits that every screen uses and
// the click classification. A wait returns an event result: n > 0 area n of the table, 0 a
// time-out or a press outside every area, -1 Enter, -c a key with character c, -(1000 + s) an
// extended key with scan code s. Every polling loop lets the platform idle when an iteration
// found nothing new.
#include <cstdint>

#include "ui/area_table.h"
#include "ui/pointer_shapes.h"

namespace zelm {

struct Ui;

enum ClickKind : std::uint8_t {
  kLongPressLeft = 0,
  kLongPressRight = 1,
  kLongPressBoth = 2,  // both buttons, or the middle one
  kClickLeft = 3,
  kClickRight = 4,
  kClickBoth = 5,
  kDoublePressLeft = 6,
  kDoublePressRight = 7,
  kDoublePressBoth = 8,
  kDoubleClickLeft = 9,
  kDoubleClickRight = 10,
  kDoubleClickBoth = 11,
  kNoPointerAction = 12,
};

inline constexpr std::uint32_t kNoTimeout = 0xFFFFFFFFu;
inline constexpr int kWantedAny = -1;
inline constexpr int kEventEnter = -1;
inline constexpr int kExtendedKeyBase = 1000;

// Mouse driver services.
bool InitPointer(Ui& ui);
void ShowPointer(Ui& ui);
void HidePointer(Ui& ui);
void TogglePointer(Ui& ui);
void ReadPointer(Ui& ui);  // updates ui.pointer.buttons, x, y
bool ButtonDown(Ui& ui, std::uint8_t mask);
int PointerX(Ui& ui);
int PointerY(Ui& ui);
void SetPointerPos(Ui& ui, int x, int y);
void SetPointerShape(Ui& ui, const PointerShape& shape);
void SetPointerShape(Ui& ui, PointerShapeId shape);
void ReadMotion(Ui& ui, int& dx, int& dy);
void SetSensitivity(Ui& ui, int x, int y);

// Waits until a key is waiting, the timeout (ticks) has passed, or the buttons selected by mask
// equal wanted (with kWantedAny: any of them is down).
int WaitEvent(Ui& ui, const AreaTable& table, std::uint8_t mask, int wanted,
              std::uint32_t timeout);
int WaitLeftPress(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);
int WaitAnyPress(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);
int WaitLeftRelease(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);
int WaitRightRelease(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);
int WaitAllReleased(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);

struct PollResult {
  int event = 0;
  ClickKind kind = kNoPointerAction;
};
// The main event poll: waits for a key or a press, then classifies the press with the thresholds
// t1 (hold) and t2 (gap before a second press). Does not wait for the final release of a long
// press or a double press.
PollResult PollClick(Ui& ui, const AreaTable& table, std::uint32_t timeout = kNoTimeout);

// The next key's character code, or 1000 + scan code for an extended key.
int ReadKeyCode(Ui& ui);
// Reads keys until one gives a non-zero code.
int WaitKey(Ui& ui);
bool KeyWaiting(Ui& ui);

}  // namespace zelm
