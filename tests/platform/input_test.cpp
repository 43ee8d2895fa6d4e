// The virtual clock, the input script and how the platform delivers its events; the mouse
// driver's counters; the keyboard buffer; the speaker's record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"

namespace zelm {
namespace {

// Builds a headless platform in the mode kVgaHi that will play the given script. A parse error is
// reported with its line, but only as an EXPECT, since ASSERT cannot be used in a function that
// returns a value.
std::unique_ptr<Platform> Scripted(const char* text) {
  Script script;
  const ScriptError e = ParseScript(text, script);
  EXPECT_TRUE(e.Ok()) << e.line << ": " << e.message;
  return MakeHeadlessPlatform(std::move(script), kVgaHi);
}

// Delays add up in fine units and ticks are derived from the sum: 54 + 1 ms just passes 54.9, and
// 1055 ms make 19 whole ticks.
TEST(VirtualClock, MovesOnlyWhenTold) {
  VirtualClock c;
  EXPECT_EQ(c.Ticks(), 0u);
  c.Delay(54);
  EXPECT_EQ(c.Ticks(), 0u) << "a tick is 54.9 ms";
  c.Delay(1);
  EXPECT_EQ(c.Ticks(), 1u);
  c.Delay(1000);
  EXPECT_EQ(c.Ticks(), 19u) << "18.2 ticks a second";
  c.JumpToTick(40);
  EXPECT_EQ(c.Ticks(), 40u);
  // A jump to a tick already passed is ignored.
  c.JumpToTick(10);
  EXPECT_EQ(c.Ticks(), 40u) << "never backwards";
  c.AdvanceTicks(2);
  EXPECT_EQ(c.Ticks(), 42u);
}

// Only wait and click move the script's time. The click at tick 3 becomes a press at 3 and a
// release at 4, so the next press is due at 4; two more ticks put the rest at 6, and the trailing
// wait ends the script at 10.
TEST(ScriptParse, EventsCarryTheirTicks) {
  Script s;
  ASSERT_TRUE(ParseScript("# a comment\n"
                          "move 10 20\n"
                          "wait 3   # trailing comment\n"
                          "click left\n"
                          "press middle\n"
                          "wait 2\n"
                          "key Alt+X\n"
                          "text \"a#\xC3\xA4\"\n"
                          "screenshot out.png\n"
                          "signal TERM\n"
                          "wait 4\n",
                          s)
                  .Ok());
  using T = ScriptEvent::Type;
  struct Expected {
    T type;
    std::uint32_t tick;
  } expected[] = {{T::kMove, 0},       {T::kPress, 3}, {T::kRelease, 4}, {T::kPress, 4},
                  {T::kKey, 6},        {T::kKey, 6},   {T::kKey, 6},     {T::kKey, 6},
                  {T::kScreenshot, 6}, {T::kSignal, 6}};
  // Fatal on purpose: the loop indexes the expected table by the number of parsed events.
  ASSERT_EQ(s.events.size(), std::size(expected));
  for (std::size_t i = 0; i < s.events.size(); ++i) {
    EXPECT_EQ(s.events[i].type, expected[i].type) << i;
    EXPECT_EQ(s.events[i].tick, expected[i].tick) << i;
  }
  EXPECT_EQ(s.events[0].x, 10);
  EXPECT_EQ(s.events[0].y, 20);
  EXPECT_EQ(s.events[3].button, kButtonMiddle);
  // Keys without a character carry 0 and a scan code.
  EXPECT_EQ(s.events[4].key, (KeyStroke{0, 45}));
  EXPECT_EQ(s.events[6].key.ch, '#') << "a # inside quotes is text";
  // The two UTF-8 bytes of the umlaut become a single key in the PC character set.
  EXPECT_EQ(s.events[7].key.ch, 132);
  EXPECT_EQ(s.events[8].path, "out.png");
  EXPECT_EQ(s.events[9].signal, SIGTERM);
  EXPECT_EQ(s.endTick, 10u);
}

TEST(ScriptParse, ErrorsNameTheLine) {
  const char* bad[] = {"move 1\n",     "press up\n",   "wait -1\n",       "key NoSuchKey\n",
                       "text abc\n",   "screenshot\n", "signal KILLME\n", "jump 3\n",
                       "move 1 2 3\n", "hold\n",       "hold meta\n",     "hold shift ctrl\n"};
  for (const char* text : bad) {
    Script s;
    // The valid first line shows that lines are counted from 1 and that the bad one is named.
    const std::string withLine = std::string("wait 1\n") + text;
    const ScriptError e = ParseScript(withLine, s);
    EXPECT_EQ(e.line, 2) << text;
    EXPECT_TRUE(s.events.empty()) << text;
  }
}

// Each hold replaces the whole set of modifiers, so "hold alt" also releases Shift and Ctrl, and
// "hold none" clears them all. Names are accepted in either case.
TEST(ScriptDelivery, HeldModifiersChangeTheShiftFlagsWhenDue) {
  auto p = Scripted("hold Shift+ctrl\nwait 2\nhold alt\nwait 2\nhold none\n");
  p->Idle();
  EXPECT_EQ(p->keyboard.ShiftFlags(), kShiftLeft | kShiftCtrl);
  p->Idle();
  EXPECT_EQ(p->keyboard.ShiftFlags(), kShiftAlt);
  p->Idle();
  EXPECT_EQ(p->keyboard.ShiftFlags(), 0);
}

// A read takes at most one event from the script. If it took all that are due, press and release
// would cancel out and a polling program would miss the click.
TEST(ScriptDelivery, PressAndReleaseAtOneTickAreSeenByTwoReads) {
  auto p = Scripted("move 5 6\npress left\nrelease left\n");
  EXPECT_EQ(p->mouse.Read().buttons, 0) << "the first read sees the move only";
  EXPECT_EQ(p->mouse.Read().buttons, kButtonLeft);
  const MouseState s = p->mouse.Read();
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, 6);
}

// Reading does not move the clock. Only Idle does, and it goes straight to the tick of the next
// event.
TEST(ScriptDelivery, EventsWaitForTheirTickAndIdleJumpsThere) {
  auto p = Scripted("wait 5\nclick right\n");
  EXPECT_EQ(p->mouse.Read().buttons, 0);
  EXPECT_EQ(p->clock.Ticks(), 0u);
  p->Idle();
  EXPECT_EQ(p->clock.Ticks(), 5u);
  EXPECT_EQ(p->mouse.Read().buttons, kButtonRight);
  EXPECT_EQ(p->mouse.Read().buttons, kButtonRight) << "the release is due one tick later";
  p->Idle();
  EXPECT_EQ(p->clock.Ticks(), 6u);
  EXPECT_EQ(p->mouse.Read().buttons, 0);
}

// Events keep their order: the key stands behind the press and stays invisible until a mouse query
// has taken the press. That keeps a program from seeing a later key before an earlier click.
TEST(ScriptDelivery, EachKindIsTakenByItsOwnQueries) {
  auto p = Scripted("press left\nkey a\n");
  EXPECT_FALSE(p->keyboard.KeyWaiting()) << "a key query leaves the press alone";
  EXPECT_EQ(p->mouse.Read().buttons, kButtonLeft);
  EXPECT_TRUE(p->keyboard.KeyWaiting());
  EXPECT_EQ(p->keyboard.ReadKey(), (KeyStroke{'a', 30}));
}

// Every query makes one key visible, so a reader that polls three times per key it takes runs
// ahead of the buffer; keys beyond its fifteen places must wait in the script, not be dropped.
TEST(ScriptDelivery, TypingAheadOfAFullBufferLosesNoKey) {
  const std::string typed = "the quick brown fox jumps over the lazy dog";
  auto p = Scripted(("text \"" + typed + "\"\n").c_str());
  std::string got;
  while (got.size() < typed.size()) {
    ASSERT_TRUE(p->keyboard.KeyWaiting()) << "after " << got;
    // Each round makes three queries but takes one key, so the backlog grows by two and would pass
    // fifteen in the eighth round.
    p->keyboard.KeyWaiting();
    got += static_cast<char>(p->keyboard.ReadKey().ch);
  }
  EXPECT_EQ(got, typed);
}

// A click waits for a possible second press by watching the clock, without reading keys; keys
// typed meanwhile that do not fit into the buffer must not stop the clock.
TEST(ScriptDelivery, KeysWaitingForAFullBufferDoNotStopTheClock) {
  auto p = Scripted("text \"twenty keys typed ahead\"\nclick left\n");
  // The bound of 100 turns a clock that stands still into a failed check instead of an endless
  // loop.
  for (int i = 0; i < 100 && p->clock.Ticks() < 5; ++i) p->Idle();
  EXPECT_GE(p->clock.Ticks(), 5u);
  // All 23 keys are due at tick 0, so fifteen fill the buffer and eight are still waiting in the
  // script.
  EXPECT_TRUE(p->keyboard.Full());
  std::string got;
  while (p->keyboard.KeyWaiting()) got += static_cast<char>(p->keyboard.ReadKey().ch);
  EXPECT_EQ(got, "twenty keys typed ahead") << "the held keys follow in order";
  EXPECT_EQ(p->mouse.Read().buttons, kButtonLeft) << "the click after them comes through";
}

// The move blocks the key behind it as long as nobody reads the mouse. The first Idle still holds
// it back, giving the program a chance to ask; the second delivers it, so that a program which
// never reads the mouse does not get stuck.
TEST(ScriptDelivery, AnEventNobodyAsksForIsDeliveredAtTheSecondIdle) {
  auto p = Scripted("move 7 8\nkey b\n");
  EXPECT_FALSE(p->keyboard.KeyWaiting());
  p->Idle();
  EXPECT_FALSE(p->keyboard.KeyWaiting());
  p->Idle();
  // Peek looks at the state without taking an event from the script, so it cannot be the cause of
  // the move.
  EXPECT_EQ(p->mouse.Peek().x, 7) << "the move went through at the second Idle";
  EXPECT_TRUE(p->keyboard.KeyWaiting());
}

// The trailing wait passes one tick at each Idle. Only after it does an Idle push Enter, character
// 13 with scan code 28, so that a program waiting for a key can go on. ExhaustedAnswers counts
// these.
TEST(ScriptDelivery, ExhaustedScriptIsAnsweredWithEnterAfterItsLastWait) {
  auto p = Scripted("key x\nwait 3\n");
  EXPECT_EQ(p->keyboard.ReadKey().ch, 'x');
  for (std::uint32_t t = 1; t <= 3; ++t) {
    EXPECT_FALSE(p->ScriptExhausted());
    p->Idle();
    EXPECT_EQ(p->clock.Ticks(), t);
    EXPECT_FALSE(p->keyboard.KeyWaiting()) << "still inside the trailing wait";
  }
  EXPECT_TRUE(p->ScriptExhausted());
  p->Idle();
  EXPECT_EQ(p->ExhaustedAnswers(), 1);
  EXPECT_EQ(p->keyboard.ReadKey(), (KeyStroke{13, 28}));
  // ReadKey on an empty buffer idles, and the idle answers.
  EXPECT_EQ(p->keyboard.ReadKey(), (KeyStroke{13, 28}));
  EXPECT_EQ(p->ExhaustedAnswers(), 2);
}

// The platform has no script, so each Idle finds it exhausted. It has to give up by itself well
// within the 5000 rounds, marking the exit as abnormal.
TEST(ScriptDeliveryDeathTest, ARunThatKeepsWaitingEndsWithCode3ThroughTheExitChain) {
  EXPECT_EXIT(
      {
        auto p = MakeHeadlessPlatform();
        p->exitChain.PutInFront([](ExitInfo& info) {
          // Written to stderr, because that is the stream EXPECT_EXIT matches.
          std::fprintf(stderr, "chain ran with %d abnormal %d\n", info.exitCode, info.abnormal);
        });
        for (int i = 0; i < 5000; ++i) {
          p->Idle();
          // Throws away the Enter that was offered, as a program would that waits for something
          // else.
          p->keyboard.Clear();
        }
      },
      ::testing::ExitedWithCode(3), "chain ran with 3 abnormal 1");
}

// The chain runs first and sees signal 15, and then the process must still die of that signal, as
// its parent expects. If the signal never came, exit(0) would end the child normally and fail the
// test.
TEST(ScriptDeliveryDeathTest, SignalCommandRaisesTheSignalAndTheChainRuns) {
  EXPECT_EXIT(
      {
        auto p = Scripted("wait 2\nsignal TERM\n");
        p->exitChain.PutInFront(
            [](ExitInfo& info) { std::fprintf(stderr, "saved after signal %d\n", info.signal); });
        p->exitChain.Arm();
        for (int i = 0; i < 10; ++i) p->Idle();
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "saved after signal 15");
}

TEST(ScriptDelivery, ScreenshotIsWrittenWhenReached) {
  const auto path =
      std::filesystem::temp_directory_path() / ("zelm_shot_" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(path);
  auto p = Scripted(("wait 1\nscreenshot " + path.string() + "\n").c_str());
  p->graphics.SetColor(14);
  p->graphics.Line(0, 0, 639, 0);
  p->Idle();
  EXPECT_FALSE(std::filesystem::exists(path)) << "not before its tick";
  // The file is read back at once, so it has to be complete when Idle returns.
  p->Idle();
  RgbImage image;
  ASSERT_EQ(ReadPng(path.string(), image), kOk);
  EXPECT_EQ(image.width, 640);
  // Colour 14 is yellow in the default palette; row 1 just below the line is still black.
  EXPECT_EQ(image.At(100, 0), 0xFFFF55u);
  EXPECT_EQ(image.At(100, 1), 0x000000u);
  std::filesystem::remove(path);
}

// The pointer is visible only at counter 0. Show does not count above 0, while Hide goes down
// without such a stop, so two calls of Hide need two of Show. Reset hides the pointer, centres it
// and returns -1 if a mouse is present, otherwise 0.
TEST(Mouse, ShowHideCounterAndReset) {
  Mouse m;
  m.SetScreenSize(640, 480);
  EXPECT_EQ(m.Reset(), -1);
  EXPECT_FALSE(m.Visible());
  const MouseState s = m.Peek();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 240);
  struct Step {
    bool show;
    int counter;
  } steps[] = {{true, 0}, {true, 0}, {false, -1}, {false, -2}, {true, -1}, {true, 0}};
  for (const Step& st : steps) {
    st.show ? m.Show() : m.Hide();
    EXPECT_EQ(m.HideCounter(), st.counter);
    EXPECT_EQ(m.Visible(), st.counter == 0);
  }
  m.SetPresent(false);
  EXPECT_EQ(m.Reset(), 0);
}

// Platform passes each new screen size on to the mouse, whether the mode is opened by InitGraph or
// OpenMode. Positions beyond it are limited to the last pixel.
TEST(Mouse, FollowsTheScreenOfTheGraphicsMode) {
  auto p = MakeHeadlessPlatform();
  int driver = kEga, mode = 1;
  ASSERT_EQ(p->InitGraph(driver, mode, ZELM_PROGRAM_DIR), kGrOk);
  p->mouse.Reset();
  EXPECT_EQ(p->mouse.Peek().x, 320);
  EXPECT_EQ(p->mouse.Peek().y, 175);
  p->mouse.SetPosition(5000, 5000);
  EXPECT_EQ(p->mouse.Peek().x, 639);
  EXPECT_EQ(p->mouse.Peek().y, 349);
  p->OpenMode(kHercMonoHi);
  p->mouse.SetPosition(5000, 5000);
  EXPECT_EQ(p->mouse.Peek().x, 719);
  EXPECT_EQ(p->mouse.Peek().y, 347);
}

// The sensitivity is the number of mickeys for 8 pixels: 10 pixels at 16 give 20. With 4, a move
// of 3 pixels is 1.5 mickeys and reads as 1, and -3 reads as -1, rounded toward zero.
TEST(Mouse, MotionInMickeysFollowsTheSensitivity) {
  struct Case {
    int sensX, sensY, dx, dy, mickeysX, mickeysY;
  } cases[] = {
      {8, 8, 10, -4, 10, -4}, {16, 8, 10, 4, 20, 4}, {8, 16, 0, 5, 0, 10}, {4, 4, 3, -3, 1, -1}};
  for (const Case& c : cases) {
    Mouse m;
    m.SetScreenSize(640, 480);
    m.Reset();
    m.SetSensitivity(c.sensX, c.sensY);
    // Relative to the centre, where Reset has put the pointer.
    m.InjectMove(320 + c.dx, 240 + c.dy);
    const Motion mo = m.ReadMotion();
    EXPECT_EQ(mo.dx, c.mickeysX);
    EXPECT_EQ(mo.dy, c.mickeysY);
    EXPECT_EQ(m.ReadMotion().dx, 0) << "reading clears the counters";
  }
  // Fractions of a mickey are kept for later.
  Mouse m;
  m.SetScreenSize(640, 480);
  m.Reset();
  m.SetSensitivity(4, 4);
  m.InjectMove(321, 240);
  EXPECT_EQ(m.ReadMotion().dx, 0);
  m.InjectMove(322, 240);
  // Two moves of one pixel are half a mickey each; together they make the first whole one.
  EXPECT_EQ(m.ReadMotion().dx, 1);
}

TEST(Mouse, PressCountersAndRanges) {
  Mouse m;
  m.SetScreenSize(640, 480);
  m.Reset();
  m.InjectMove(10, 20);
  m.InjectButton(kButtonLeft, true);
  m.InjectButton(kButtonLeft, false);
  m.InjectMove(30, 40);
  m.InjectButton(kButtonLeft | kButtonMiddle, true);
  const ButtonCount left = m.PressInfo(0);
  // Counts the presses since the last query and gives the place of the latest one, while buttons
  // is the state now. Index 0 is the left button and 2 the middle one, unlike the bit masks used
  // to inject them.
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(left.x, 30);
  EXPECT_EQ(left.buttons, kButtonLeft | kButtonMiddle);
  EXPECT_EQ(m.PressInfo(0).count, 0);
  EXPECT_EQ(m.PressInfo(2).count, 1);
  const ButtonCount released = m.ReleaseInfo(0);
  EXPECT_EQ(released.count, 1);
  EXPECT_EQ(released.x, 10);
  // Limits may come in either order. The pointer at 30,40 is moved inside at once, to 50,10.
  m.SetHorizontalRange(100, 50);
  m.SetVerticalRange(0, 10);
  EXPECT_EQ(m.Peek().x, 50);
  EXPECT_EQ(m.Peek().y, 10);
  m.SetPosition(999, -5);
  EXPECT_EQ(m.Peek().x, 100);
  EXPECT_EQ(m.Peek().y, 0);
}

TEST(Keyboard, BufferHoldsFifteenKeysInOrder) {
  Keyboard k;
  // Push returns false once fifteen keys are held and drops the new key, not the oldest.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(k.Push({std::uint8_t('a' + i), 0}), i < 15);
  EXPECT_EQ(k.Size(), 15u);
  EXPECT_EQ(k.ReadKey().ch, 'a');
  EXPECT_EQ(k.PeekKey()->ch, 'b');
  EXPECT_EQ(k.ReadKey().ch, 'b');
}

// A tone opened by Sound has no length yet; the Delay that follows supplies it, and a Delay in
// silence is recorded as frequency 0. All three advance the virtual clock: 100 + 50 + 60 = 210 ms.
TEST(Speaker, RecordsTonesAndPausesAndLetsVirtualTimePass) {
  auto p = MakeHeadlessPlatform();
  p->speaker.PlayTone(1000, 100);
  p->speaker.Delay(50);
  p->speaker.Sound(440);
  p->speaker.Delay(60);
  p->speaker.NoSound();
  const std::vector<Tone> expected = {{1000, 100}, {0, 50}, {440, 60}};
  EXPECT_EQ(p->speaker.Recorded(), expected);
  EXPECT_EQ(p->clock.Nanoseconds(), 210u * 1000000u);
}

}  // namespace
}  // namespace zelm
