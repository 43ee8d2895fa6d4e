// The four sounds as the headless speaker records them: frequencies and durations, pauses as
// frequency 0.
#include "ui/sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/platform.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

TEST(Sounds, TheSpeakerPlaysEachSoundsTones) {
  struct Case {
    const char* name;
    std::function<void(Ui&)> play;
    std::vector<Tone> tones;
  };
  std::vector<Tone> scale;
  for (int run = 0; run < 2; ++run) {
    for (int hz : {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494}) {
      scale.push_back({hz, 20});
    }
  }
  const Case cases[] = {
      {"Beep", [](Ui& ui) { Beep(ui); }, {{1000, 100}}},
      {"DoubleBeep", [](Ui& ui) { DoubleBeep(ui); }, {{1000, 100}, {0, 50}, {1000, 100}}},
      {"RisingSignal",
       [](Ui& ui) { RisingSignal(ui); },
       {{98, 60}, {0, 50}, {392, 60}, {0, 50}, {1568, 60}}},
      {"ScaleRun", [](Ui& ui) { ScaleRun(ui, 2); }, scale},
  };
  for (const Case& c : cases) {
    auto platform = MakeHeadlessPlatform();
    Ui ui(*platform);
    const std::uint64_t before = platform->clock.Nanoseconds();
    c.play(ui);
    EXPECT_EQ(platform->speaker.Recorded(), c.tones) << c.name;
    EXPECT_EQ(platform->speaker.CurrentFrequency(), 0) << c.name;  // switched off at the end
    std::uint32_t ms = 0;
    for (const Tone& t : c.tones) ms += t.milliseconds;
    // The virtual clock advanced by the sound's length: the tones really take their time.
    EXPECT_NEAR((platform->clock.Nanoseconds() - before) / 1e6, ms, 1.0) << c.name;
  }
}

}  // namespace
}  // namespace zelm
