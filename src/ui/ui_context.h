#pragma once
// The user interface's state, reached through one context object that refers to the platform:
// the pointer state and the click thresholds, the message-box position, saving mode and colour
// scheme, the feedback switches that notices and hints read, the graphics-text output state, the
// running ErrorCode and the error-exit handler's record. The settings copies start with the
// initial values of the hardware and system settings; the application keeps them in step.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include "model/error_code.h"
#include "ui/graphics_text.h"
#include "ui/text_helpers.h"

namespace zelm {

class Platform;

struct PointerState {
  bool mousePresent = false;
  bool visible = false;
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;  // 1 left, 2 right, 4 middle
  int t1 = 3;                // click thresholds in ticks
  int t2 = 3;
  int sensitivityX = 8;      // mickeys per 8 pixels
  int sensitivityY = 6;
  bool beepOnMiss = true;
};

// The message boxes' 35 colours: frame, panel, text, button frame, button face, outline and
// shadow, then the icons' colours.
using BoxColourScheme = std::array<std::uint8_t, 35>;

struct BoxState {
  int x = 160;  // top-left corner of the 320 × 110 panel
  int y = 120;
  int savedX = 160;
  int savedY = 120;
  // 0: one buffer kept for all boxes; 1: a buffer for each box; 2: nothing saved.
  int savingMode = 1;
  std::vector<std::uint8_t> keptBuffer;
  bool centreLines = true;
  // One-shot sound requests: a caller sets them before a box and clears them afterwards.
  bool requestDoubleBeep = false;
  bool requestRisingSignal = false;
  bool requestScaleRun = false;
  bool monochrome = false;
  // A box or a dialog could not restore the screen under it: the control loop redraws the whole
  // screen and clears this.
  bool fullRedrawRequested = false;
};

struct FeedbackSettings {
  bool errorBeep = true;
  bool warningTones = true;
  bool extraHelp = true;
};

struct ExitRecord {
  bool textStored = false;
  int number = 0;
  std::string text;           // at most 80 characters
  std::string faultAddress;   // "SSSS:OOOO"
  // Ticks to wait for a key in the handler before going on anyway, so an abnormal end never
  // hangs on a display that can no longer deliver keys.
  std::uint32_t keyWaitTicks = 60 * 182 / 10;
};

struct Ui {
  explicit Ui(Platform& platform);

  Platform& platform;
  PointerState pointer;
  BoxState box;
  FeedbackSettings feedback;
  OutputState output;
  TabSettings tabs;
  ErrorCode lastError = kOk;
  ExitRecord exitRecord;
  // Where ERROR.MSG lives (the program directory).
  std::string programDirectory;
  // Where the error-exit handler writes in text mode, and whether that screen shows colours.
  std::ostream* textScreen;
  bool colourDisplay = true;
  // Largest block the screen-saving buffers may take; lowered by tests to show what happens
  // when memory is short.
  std::size_t maxBufferBytes = std::numeric_limits<std::size_t>::max();
};

// Switches the message boxes between the monochrome and the colour scheme.
void SetMonoBoxColours(Ui& ui, bool monochrome);
const BoxColourScheme& BoxColours(const Ui& ui);
extern const BoxColourScheme kMonoBoxColours;
extern const BoxColourScheme kColourBoxColours;

// A buffer for a saved screen rectangle, or false when the memory cannot be had.
bool AllocateBuffer(const Ui& ui, std::size_t bytes, std::vector<std::uint8_t>& buffer);

}  // namespace zelm
