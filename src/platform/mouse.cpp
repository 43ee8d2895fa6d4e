// The mouse driver state. Positions arrive in screen pixels (from the window or the script);
// the motion counters are derived from them with the sensitivity, as the driver would count the
// mickeys that moved the pointer that far.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/input_pump.h"

namespace zelm {
namespace {

// An arrow: black outline (screen mask 0, cursor 0) around white (screen 0, cursor 1).
constexpr PointerShape MakeArrow() {
  PointerShape s;
  s.hotSpotX = 0;
  s.hotSpotY = 0;
  // Bit 15 is the leftmost pixel. Row 1 shows the pairing: 0x1FFF clears columns 0 to 2 and 0x4000
  // sets column 1, giving black, white, black.
  constexpr std::uint16_t screen[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                        0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                        0x30FF, 0xF87F, 0xF87F, 0xFC3F};
  constexpr std::uint16_t cursor[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                        0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                        0x0600, 0x0300, 0x0300, 0x0000};
  for (int i = 0; i < 16; ++i) {
    s.screenMask[i] = screen[i];
    s.cursorMask[i] = cursor[i];
  }
  return s;
}
constexpr PointerShape kArrow = MakeArrow();

}  // namespace

const PointerShape& DefaultPointerShape() { return kArrow; }

void Mouse::Poll() {
  if (pump_ != nullptr) pump_->PollInput(InputKind::kMouse);
}

void Mouse::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  minX_ = 0;
  maxX_ = width - 1;
  minY_ = 0;
  maxY_ = height - 1;
  // Clamped only after the new ranges are set; std::clamp needs minimum <= maximum, so width and
  // height must be at least 1.
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
  Touch();
}

int Mouse::Reset() {
  if (!present_) return 0;
  // buttons_ is left out of the reset: InjectButton compares with it to tell a real change from a
  // repeat.
  hideCounter_ = -1;
  minX_ = 0;
  maxX_ = screenWidth_ - 1;
  minY_ = 0;
  maxY_ = screenHeight_ - 1;
  x_ = screenWidth_ / 2;
  y_ = screenHeight_ / 2;
  shape_ = kArrow;
  mickeysX_ = 8;
  mickeysY_ = 16;
  motionX8_ = motionY8_ = 0;
  presses_ = {};
  releases_ = {};
  Touch();
  return -1;
}

void Mouse::Show() {
  // Stops at 0, so extra Shows do not add up, while Hides do: after Reset and one Hide the counter
  // is -2 and two Shows bring the pointer back.
  if (hideCounter_ < 0) {
    ++hideCounter_;
    Touch();
  }
}

void Mouse::Hide() {
  --hideCounter_;
  Touch();
}

MouseState Mouse::Read() {
  Poll();
  return {buttons_, x_, y_};
}

void Mouse::SetPosition(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
  Touch();
  // Passes the clamped position; if the system then reports that same place, InjectMove sees no
  // distance and counts no motion.
  if (pump_ != nullptr) pump_->WarpPointer(x_, y_);
}

ButtonCount Mouse::PressInfo(int button) {
  Poll();
  if (button < 0 || button >= kButtonCount) return {buttons_, 0, 0, 0};
  ButtonCount r = presses_[button];
  r.buttons = buttons_;
  // Only the count starts again; the position of the last press stays for later calls.
  presses_[button].count = 0;
  return r;
}

ButtonCount Mouse::ReleaseInfo(int button) {
  Poll();
  if (button < 0 || button >= kButtonCount) return {buttons_, 0, 0, 0};
  ButtonCount r = releases_[button];
  r.buttons = buttons_;
  releases_[button].count = 0;
  return r;
}

void Mouse::SetHorizontalRange(int minX, int maxX) {
  // Swapped bounds are put in order, which std::clamp requires.
  minX_ = std::min(minX, maxX);
  maxX_ = std::max(minX, maxX);
  x_ = std::clamp(x_, minX_, maxX_);
  Touch();
}

void Mouse::SetVerticalRange(int minY, int maxY) {
  minY_ = std::min(minY, maxY);
  maxY_ = std::max(minY, maxY);
  y_ = std::clamp(y_, minY_, maxY_);
  Touch();
}

void Mouse::SetShape(const PointerShape& shape) {
  shape_ = shape;
  Touch();
}

Motion Mouse::ReadMotion() {
  Poll();
  // Whole mickeys leave the counter; the fraction stays for the next call.
  Motion m{static_cast<int>(motionX8_ / 8), static_cast<int>(motionY8_ / 8)};
  // Division rounds toward zero, so both signs keep their remainder: 20 eighths give 2 mickeys and
  // leave 4, -20 give -2 and leave -4.
  motionX8_ -= long(m.dx) * 8;
  motionY8_ -= long(m.dy) * 8;
  return m;
}

void Mouse::SetSensitivity(int mickeysX, int mickeysY) {
  // At least 1, or InjectMove would multiply every distance to nothing.
  mickeysX_ = std::max(1, mickeysX);
  mickeysY_ = std::max(1, mickeysY);
}

std::uint8_t Mouse::ComposePixel(int x, int y, std::uint8_t under, std::uint8_t colourMask) const {
  if (!Visible()) return under;
  const int col = x - (x_ - shape_.hotSpotX);
  const int row = y - (y_ - shape_.hotSpotY);
  if (col < 0 || col >= 16 || row < 0 || row >= 16) return under;
  const std::uint16_t bit = std::uint16_t(0x8000u >> col);
  std::uint8_t v = (shape_.screenMask[row] & bit) ? under : 0;
  // With both mask bits set the pixel shows inverted: under 5 with colourMask 15 gives 10.
  if (shape_.cursorMask[row] & bit) v ^= colourMask;
  return v;
}

void Mouse::InjectMove(int x, int y) {
  // Clamped before the distance is taken, so pushing against the edge adds no motion. At
  // sensitivity 8, a move of 3 pixels adds 24, which is 3 mickeys.
  const int nx = std::clamp(x, minX_, maxX_);
  const int ny = std::clamp(y, minY_, maxY_);
  motionX8_ += long(nx - x_) * mickeysX_;
  motionY8_ += long(ny - y_) * mickeysY_;
  if (nx != x_ || ny != y_) {
    x_ = nx;
    y_ = ny;
    if (Visible()) Touch();
  }
}

void Mouse::InjectButton(std::uint8_t button, bool down) {
  for (int i = 0; i < kButtonCount; ++i) {
    const std::uint8_t bit = std::uint8_t(1u << i);
    if (!(button & bit)) continue;
    const bool wasDown = (buttons_ & bit) != 0;
    // Only a change counts, so a repeated down is ignored, and x_ and y_ must already hold the
    // position of the press.
    if (down && !wasDown) {
      buttons_ |= bit;
      ++presses_[i].count;
      presses_[i].x = x_;
      presses_[i].y = y_;
    } else if (!down && wasDown) {
      buttons_ &= std::uint8_t(~bit);
      ++releases_[i].count;
      releases_[i].x = x_;
      releases_[i].y = y_;
    }
  }
}

}  // namespace zelm
