#pragma once
// HardwareSettings: pointer sensitivity, the click-classification thresholds, the sound switches
// and the monochrome box colours; kept in the system configuration file beside SystemSettings.
#include <cstdint>

namespace zelm {

struct HardwareSettings {
  std::uint8_t mouseSensitivityX = 8;  // 1..15
  std::uint8_t mouseSensitivityY = 6;  // 1..15
  std::uint8_t clickTime = 3;          // t1 of the click classification, ticks 1..7
  std::uint8_t pressTime = 3;          // t2 of the click classification, ticks 1..7
  bool errorBeep = true;
  bool warningTones = true;
  bool outsideBeep = true;
  bool finishMelody = true;
  // Start-up turns this on for a display with only four colours.
  bool monoBoxColours = false;
};

}  // namespace zelm
