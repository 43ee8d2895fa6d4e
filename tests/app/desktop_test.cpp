// The program on a modern desktop: typed characters outside code page 437, the window title,
// where the user's files go, long file names and the mouse wheel.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "app/zelm_fixture.h"
#include "ui/sounds.h"

namespace zelm {
namespace {

using test::StartedZelm;

constexpr const char* kTitleLine = "200 8";

std::string ClickAt(const char* point) {
  return std::string("move ") + point + "\nclick left\nwait 10\nmove " + point + "\nwait 10\n";
}

TEST(Desktop, TypedCharactersTakeTheirNearestFormOrBeep) {
  // "A–B≠C…”": the dash and the quote have plain forms, "≠" has none and is refused.
  StartedZelm s(ClickAt(kTitleLine) +
                "key Ctrl+Y\ntext \"A\xE2\x80\x93"
                "B\xE2\x89\xA0"
                "C\xE2\x80\xA6\xE2\x80\x9D\"\n"
                "key Enter\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.platform.speaker.ClearRecorded();
  LoopPass(z);
  EXPECT_EQ(z.stack.programName, "A-BC...\"");
  EXPECT_EQ(z.platform.speaker.Recorded(), BeepTones()) << "one error beep for the refused sign";
}

TEST(Desktop, RefusedCharacterIsSilentWithTheErrorBeepOff) {
  StartedZelm s(ClickAt(kTitleLine) + "key Ctrl+Y\ntext \"x\xE2\x89\xA0\"\nkey Enter\nkey Alt+E\n");
  Zelm& z = *s.z;
  z.ui.feedback.errorBeep = false;
  z.platform.speaker.ClearRecorded();
  LoopPass(z);
  EXPECT_EQ(z.stack.programName, "x");
  EXPECT_TRUE(z.platform.speaker.Recorded().empty());
}

}  // namespace
}  // namespace zelm
