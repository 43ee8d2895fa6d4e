#pragma once
// The monitor. Two back ends: an SDL2 window (integer-scaled, nearest neighbour, the EGA palette,
// the pointer composed on top) and a headless one without a window. Both can write the composed
// picture to a PNG.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "model/error_code.h"
#include "platform/key_map.h"
#include "platform/png_image.h"
#include "platform/script.h"

namespace zelm {

class Graphics;
class Mouse;

// What the window system reported and the program has not seen yet. Mouse events keep their
// order (consecutive moves merge); keys queue apart, so a key never waits behind pointer motion.
struct WindowInput {
  std::deque<ScriptEvent> mouse;
  std::deque<KeyStroke> keys;
  std::uint8_t shiftFlags = 0;
  bool shiftFlagsChanged = false;
  void PushMove(int x, int y);
  void PushButton(std::uint8_t button, bool down);
};

// The picture the monitor shows: framebuffer through the palette, pointer on top.
RgbImage ComposeScreen(const Graphics& graphics, const Mouse& mouse);

class Display {
 public:
  virtual ~Display() = default;
  // The window's title (UTF-8); the headless display only keeps it.
  void SetTitle(const std::string& utf8) {
    if (utf8 == title_) return;
    title_ = utf8;
    TitleChanged();
  }
  const std::string& Title() const { return title_; }
  // The colour number (through the palette) around the picture when the window is larger.
  void SetBackdropColour(int colour) { backdropColour_ = colour & 15; }
  int BackdropColour() const { return backdropColour_; }
  virtual bool IsHeadless() const = 0;
  // Brings the monitor up to date when the framebuffer or the pointer changed since last time.
  virtual void Refresh(const Graphics& graphics, const Mouse& mouse) = 0;
  // Collects what the window system has (pointer, buttons, keys, closing the window as Alt+X);
  // never blocks. Pointer positions are converted to screen pixels of `graphics`.
  virtual void PumpEvents(const Graphics& graphics, WindowInput& input) = 0;
  // Blocks at most `milliseconds` for a window event (the headless display returns at once).
  virtual void WaitForEvent(int milliseconds) = 0;
  // Moves the system pointer when the program sets the pointer position.
  virtual void WarpPointer(int x, int y) = 0;
  ErrorCode WriteScreenshot(const std::string& path, const Graphics& graphics,
                            const Mouse& mouse) const;

 protected:
  virtual void TitleChanged() {}

 private:
  std::string title_;
  int backdropColour_ = 0;
};

class HeadlessDisplay final : public Display {
 public:
  bool IsHeadless() const override { return true; }
  void Refresh(const Graphics&, const Mouse&) override {}
  void PumpEvents(const Graphics&, WindowInput&) override {}
  void WaitForEvent(int) override {}
  void WarpPointer(int, int) override {}
};

// The integer scale for a picture of width x height (already aspect-corrected) on a desktop of
// desktopWidth x desktopHeight: the largest that leaves room for the window frame, at least 1;
// a ZELM_SCALE value 1..16 wins.
int ChooseScale(int width, int height, int desktopWidth, int desktopHeight, const char* override);
// Where the picture of a width x height mode lies in a window of windowWidth x windowHeight:
// scaled by the largest whole factor that fits (at least 1), nearest-neighbour, centred. A mode
// with tall pixels (shownHeight above height) is stretched vertically by the whole factor
// nearest to its aspect, so that no pixel is ever split.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};
PictureRect FitPicture(int width, int height, int shownHeight, int windowWidth, int windowHeight);
// The size of the picture at horizontal factor `scale` (the vertical one as FitPicture takes it).
PictureRect PictureAtScale(int width, int height, int shownHeight, int scale);

// Height at which a mode is shown: 4:3 for modes whose pixels are not square (640 x 350,
// 720 x 348), the mode's own height otherwise.
int DisplayHeight(int width, int height, int aspectX);

// Opens the SDL window titled "Zelm"; nullptr when SDL's video cannot start. `error` names why.
std::unique_ptr<Display> MakeSdlDisplay(std::string& error);

}  // namespace zelm
