// Pointer input: the click classification driven by scripted buttons on the virtual clock, the
// waits and their key results, the beep on a miss, and the driver services.
#include "ui/pointer.h"

#include <gtest/gtest.h>

#include <bit>

#include "ui/sounds.h"
#include "ui_test_support.h"

namespace zelm {
namespace {

using testing::MakeTestUi;

// Two areas of 100 by 100 pixels with a gap between them; the end mark goes into the entry after
// the last area. A point such as (150, 150) lies in neither and serves as a miss.
AreaTable TwoAreas() {
  AreaTable t;
  SetArea(t, 1, 0, 0, 100, 100);
  SetArea(t, 2, 200, 0, 100, 100);
  EndAreaTable(t, 3);
  return t;
}

TEST(UiPollClick, ClassifiesPressesByTheThresholds) {
  struct Case {
    const char* name;
    const char* script;
    // The number of the area that was pressed.
    int event;
    ClickKind kind;
  };
  // t1 = t2 = 3 ticks. Every script parks the pointer in area 1 or 2 first.
  const Case cases[] = {
      {"long press left", "move 10 10\npress left\nwait 10\nrelease left", 1, kLongPressLeft},
      {"click left", "move 10 10\npress left\nwait 1\nrelease left\nwait 10", 1, kClickLeft},
      {"release exactly at t1", "move 10 10\npress left\nwait 3\nrelease left\nwait 10", 1,
       kClickLeft},
      {"release one tick after t1", "move 10 10\npress left\nwait 4\nrelease left\nwait 10", 1,
       kLongPressLeft},
      {"double click left",
       "move 10 10\nclick left\nwait 2\npress left\nwait 1\nrelease left\nwait 10", 1,
       kDoubleClickLeft},
      {"double press left", "move 10 10\nclick left\nwait 2\npress left\nwait 10\nrelease left",
       1, kDoublePressLeft},
      {"second press after t2 is a click",
       "move 10 10\nclick left\nwait 4\npress left\nwait 10\nrelease left", 1, kClickLeft},
      {"long press right", "move 210 10\npress right\nwait 10\nrelease right", 2, kLongPressRight},
      {"click right", "move 210 10\nclick right\nwait 10", 2, kClickRight},
      {"double click right", "move 210 10\nclick right\nwait 1\nclick right\nwait 10", 2,
       kDoubleClickRight},
      {"double press right", "move 210 10\nclick right\nwait 1\npress right\nwait 10", 2,
       kDoublePressRight},
      {"click middle", "move 10 10\nclick middle\nwait 10", 1, kClickBoth},
      {"long press middle", "move 10 10\npress middle\nwait 10", 1, kLongPressBoth},
      {"double click middle", "move 10 10\nclick middle\nwait 1\nclick middle\nwait 10", 1,
       kDoubleClickBoth},
      {"right joins a held left: click both",
       "move 10 10\npress left\npress right\nwait 1\nrelease left\nrelease right\nwait 10", 1,
       kClickBoth},
      {"right joins a held left: long press both",
       "move 10 10\npress left\nwait 1\npress right\nwait 10", 1, kLongPressBoth},
      {"double press both",
       "move 10 10\npress left\npress right\nwait 1\nrelease left\nrelease right\nwait 1\n"
       "press left\npress right\nwait 10",
       1, kDoublePressBoth},
      {"left and middle: no kind", "move 10 10\npress left\npress middle\nwait 10", 1,
       kNoPointerAction},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi(c.script);
    const PollResult r = PollClick(t.u(), TwoAreas());
    EXPECT_EQ(r.event, c.event) << c.name;
    EXPECT_EQ(r.kind, c.kind) << c.name;
    // A press inside an area stays silent; the beep belongs to misses.
    EXPECT_TRUE(t.p().speaker.Recorded().empty()) << c.name;
  }
}

// Keys come back as negative events so that they cannot collide with area numbers, and 0 stands
// for both a miss and a time-out.
TEST(UiPollClick, MissKeysAndTimeOut) {
  struct Case {
    const char* name;
    const char* script;
    bool beepOnMiss;
    std::uint32_t timeout;
    int event;
    bool beeps;
  };
  // A character gives its negated code, an extended key -(1000 + scan code): F1 has scan code 59
  // and gives -1059. Enter is mapped to -1 instead of -13, so a caller cannot tell it from Ctrl+A.
  // In the last row the press comes at tick 6, after the limit of 5 has already ended the call.
  const Case cases[] = {
      {"press outside every area", "move 150 150\nclick left\nwait 10", true, kNoTimeout, 0, true},
      {"miss without the beep", "move 150 150\nclick left\nwait 10", false, kNoTimeout, 0, false},
      {"Enter", "key Enter", true, kNoTimeout, kEventEnter, false},
      {"Ctrl+A is -1 as well", "key Ctrl+A", true, kNoTimeout, -1, false},
      {"a character", "key a", true, kNoTimeout, -'a', false},
      {"F1", "key F1", true, kNoTimeout, -1059, false},
      {"Alt+X", "key Alt+X", true, kNoTimeout, -1045, false},
      {"time-out", "wait 30", true, 5, 0, false},
      {"press after the time-out", "wait 6\nmove 10 10\nclick left\nwait 10", true, 5, 0, false},
  };
  for (const auto& c : cases) {
    auto t = MakeTestUi(c.script);
    t.u().pointer.beepOnMiss = c.beepOnMiss;
    const PollResult r = PollClick(t.u(), TwoAreas(), c.timeout);
    EXPECT_EQ(r.event, c.event) << c.name;
    // Neither keys, misses nor time-outs carry a click kind, so the event alone has to be
    // evaluated.
    EXPECT_EQ(r.kind, kNoPointerAction) << c.name;
    if (c.beeps) {
      // Comparing the whole recording also catches a beep that sounds twice.
      EXPECT_EQ(t.p().speaker.Recorded(), BeepTones()) << c.name;
    } else {
      EXPECT_TRUE(t.p().speaker.Recorded().empty()) << c.name;
    }
  }
}

TEST(UiPollClick, ThresholdsComeFromThePointerState) {
  // With t1 = 7 a five-tick press is a click; with t1 = 1 a two-tick press is long.
  auto slow = MakeTestUi("move 10 10\npress left\nwait 5\nrelease left\nwait 20");
  // The thresholds are read from the Ui during polling, so they have to be set before PollClick is
  // called.
  slow.u().pointer.t1 = 7;
  EXPECT_EQ(PollClick(slow.u(), TwoAreas()).kind, kClickLeft);
  auto fast = MakeTestUi("move 10 10\npress left\nwait 2\nrelease left\nwait 20");
  fast.u().pointer.t1 = 1;
  EXPECT_EQ(PollClick(fast.u(), TwoAreas()).kind, kLongPressLeft);
  // t2 = 1: a second press two ticks after the release comes too late.
  auto gap = MakeTestUi("move 10 10\nclick left\nwait 2\nclick left\nwait 20");
  gap.u().pointer.t2 = 1;
  EXPECT_EQ(PollClick(gap.u(), TwoAreas()).kind, kClickLeft);
}

TEST(UiWaitEvent, VariantsWaitForTheirButtons) {
  // A left press is not taken while the right button is down too (mask 3, wanted 1).
  auto t = MakeTestUi("move 10 10\npress right\npress left\nwait 2\nrelease right\nwait 2\n"
                      "move 210 10\nwait 2\nrelease left\nwait 5");
  EXPECT_EQ(WaitLeftPress(t.u(), TwoAreas()), 1);
  // Both buttons go down at tick 0, and the wait ends only when the right one is released at tick
  // 2, which leaves the left button alone.
  EXPECT_EQ(t.p().clock.Ticks(), 2u);
  // The area is the one under the pointer at the release, not at the press: the pointer moves to
  // area 2 at tick 4 and the button comes up at tick 6.
  EXPECT_EQ(WaitLeftRelease(t.u(), TwoAreas()), 2);
  EXPECT_EQ(t.p().clock.Ticks(), 6u);
  // No button is down any more, so this only reports the area under the pointer.
  EXPECT_EQ(WaitAllReleased(t.u(), TwoAreas()), 2);
}

TEST(UiKeys, ReadKeyCodeAndWaitKey) {
  auto t = MakeTestUi("wait 1\nkey x\nwait 3\nkey F10\nkey Enter");
  // The x is due at tick 1; nothing is waiting at tick 0, and ReadKeyCode below has to let the
  // clock run until it arrives.
  EXPECT_FALSE(KeyWaiting(t.u()));
  EXPECT_EQ(ReadKeyCode(t.u()), 'x');
  // Extended keys are 1000 plus the scan code, 68 for F10. The codes are positive here, unlike the
  // events of PollClick.
  EXPECT_EQ(ReadKeyCode(t.u()), 1068);
  // Enter keeps its plain code 13 here; the mapping to -1 belongs to PollClick.
  EXPECT_EQ(WaitKey(t.u()), 13);
}

TEST(UiPointerDriver, VisibilityPositionAndSensitivity) {
  auto t = MakeTestUi();
  Ui& ui = t.u();
  EXPECT_TRUE(InitPointer(ui));
  EXPECT_TRUE(ui.pointer.mousePresent);
  // InitPointer leaves the pointer hidden; showing it is up to the caller.
  EXPECT_FALSE(t.p().mouse.Visible());
  ShowPointer(ui);
  ShowPointer(ui);
  HidePointer(ui);
  EXPECT_FALSE(t.p().mouse.Visible());  // a second show does not need a second hide
  TogglePointer(ui);
  EXPECT_TRUE(t.p().mouse.Visible());
  EXPECT_TRUE(ui.pointer.visible);
  SetPointerPos(ui, 123, 45);
  // Moving the pointer must not change its visibility.
  EXPECT_TRUE(t.p().mouse.Visible());
  EXPECT_EQ(PointerX(ui), 123);
  EXPECT_EQ(PointerY(ui), 45);
  SetSensitivity(ui, 12, 3);
  EXPECT_EQ(t.p().mouse.SensitivityX(), 12);
  EXPECT_EQ(t.p().mouse.SensitivityY(), 3);
  SetPointerShape(ui, PointerShapeId::kHourglass);
  EXPECT_EQ(t.p().mouse.Shape().hotSpotX, 4);
  EXPECT_EQ(t.p().mouse.Shape().hotSpotY, 1);

  // Absence is noticed by a new InitPointer call, which reports it through its result.
  t.p().mouse.SetPresent(false);
  EXPECT_FALSE(InitPointer(ui));
  auto herc = MakeTestUi({}, kHercMonoHi);
  EXPECT_TRUE(InitPointer(herc.u()));
  // DOS mouse drivers recognise Hercules graphics by the value 6 in the BIOS video mode byte, so
  // it must be in place once the pointer is initialised.
  EXPECT_EQ(herc.p().bios.videoModeByte, 6);
}

TEST(UiPointerShapes, EveryShapeIsDrawnAndSymbolsHaveTheirOwn) {
  // Starting with the arrow makes sure symbol 1 does not just get the fallback shape. After that
  // each shape is compared with its predecessor only.
  PointerShapeId previous = PointerShapeId::kArrow;
  for (int symbol = 1; symbol <= 9; ++symbol) {
    PointerShapeId id;
    EXPECT_EQ(SymbolDragShape(symbol, id), kOk);
    EXPECT_NE(id, previous);
    previous = id;
    const PointerShape& shape = GetPointerShape(id);
    int opaque = 0;
    // A 0 bit in the screen mask is an opaque pixel, so the inverted mask is counted. The cast is
    // needed because ~ works on int and would otherwise add the upper bits, and std::popcount
    // accepts unsigned types only.
    for (int row = 0; row < 16; ++row) opaque += std::popcount(static_cast<std::uint16_t>(~shape.screenMask[row]));
    EXPECT_GT(opaque, 40) << symbol;  // an outline, not an empty shape
  }
  // Starts with a shape other than the arrow, so that the reset to the arrow on failure can be
  // seen.
  PointerShapeId id = PointerShapeId::kStatement;
  EXPECT_EQ(SymbolDragShape(10, id), kErrorNoDragShape);
  EXPECT_EQ(id, PointerShapeId::kArrow);
  EXPECT_EQ(SymbolDragShape(0, id), kErrorNoDragShape);
  // The arrow's tip is its hot spot: black there, transparent left of and above it.
  const PointerShape& arrow = GetPointerShape(PointerShapeId::kArrow);
  EXPECT_EQ(arrow.hotSpotX, 1);
  EXPECT_EQ(arrow.hotSpotY, 1);
  // Bit 15 is column 0, so 0x4000 is column 1, the hot spot's column. A 0 in both masks gives
  // black, while a 1 in the screen mask with a 0 in the cursor mask leaves the background visible.
  EXPECT_EQ(arrow.screenMask[1] & 0x4000, 0);
  EXPECT_EQ(arrow.cursorMask[1] & 0x4000, 0);
  EXPECT_EQ(arrow.screenMask[0], 0xFFFF);
}

}  // namespace
}  // namespace zelm
