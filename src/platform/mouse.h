#pragma once
// The mouse driver with the semantics of interrupt 33h: reset, the show/hide counter, position
// and buttons (1 = left, 2 = right, 4 = middle), press and release counters, ranges, the 16 x 16
// graphics pointer (screen mask AND, cursor mask XOR, most significant bit leftmost), motion
// counters in mickeys and the sensitivity in mickeys per 8 pixels. The pointer is never written
// into the framebuffer; the display and Graphics::GetPixel compose it on top.
#include <array>
#include <cstdint>

namespace zelm {

class InputPump;

enum MouseButton : std::uint8_t {
  kButtonLeft = 1,
  kButtonRight = 2,
  kButtonMiddle = 4,
};

struct PointerShape {
  std::int16_t hotSpotX = 0;
  std::int16_t hotSpotY = 0;
  std::array<std::uint16_t, 16> screenMask{};
  std::array<std::uint16_t, 16> cursorMask{};
};

// The driver's default arrow, hot spot (0, 0).
const PointerShape& DefaultPointerShape();

struct MouseState {
  std::uint8_t buttons = 0;
  int x = 0;
  int y = 0;
};

struct ButtonCount {         // functions 5 and 6
  std::uint8_t buttons = 0;  // current button state
  int count = 0;             // presses (releases) of the button since the last call
  int x = 0;                 // position at the last press (release)
  int y = 0;
};

struct Motion {
  int dx = 0;  // mickeys since the last call
  int dy = 0;
};

class Mouse {
 public:
  static constexpr int kButtonCount = 3;

  void AttachPump(InputPump* pump) { pump_ = pump; }
  // Screen size of the graphics mode: the default ranges and the reset position follow it.
  void SetScreenSize(int width, int height);

  // Function 0: -1 when a driver is present (0 otherwise). Hides the pointer (counter -1),
  // centres it, restores the default shape, sensitivity 8/16 and the full-screen ranges.
  int Reset();
  bool Present() const { return present_; }
  void SetPresent(bool present) { present_ = present; }

  void Show();  // function 1: counter + 1, at most 0
  void Hide();  // function 2: counter - 1
  bool Visible() const { return hideCounter_ == 0; }
  int HideCounter() const { return hideCounter_; }

  MouseState Read();                            // function 3
  void SetPosition(int x, int y);               // function 4 (clamped to the ranges)
  ButtonCount PressInfo(int button);            // function 5; button 0 left, 1 right, 2 middle
  ButtonCount ReleaseInfo(int button);          // function 6
  void SetHorizontalRange(int minX, int maxX);  // function 7
  void SetVerticalRange(int minY, int maxY);    // function 8
  void SetShape(const PointerShape& shape);     // function 9
  const PointerShape& Shape() const { return shape_; }
  Motion ReadMotion();  // function 11
  // Empties the motion counters of what has arrived so far, without taking new input: the
  // movement before a dialog opened goes, the first one after it counts.
  void DiscardMotion() {
    motionX8_ = 0;
    motionY8_ = 0;
  }
  void SetSensitivity(int mickeysX, int mickeysY);  // function 15: mickeys per 8 pixels
  int SensitivityX() const { return mickeysX_; }
  int SensitivityY() const { return mickeysY_; }

  // The pointer's pixel over a framebuffer pixel of colour `under`, or `under` unchanged where the
  // pointer does not cover (x, y) or is hidden. `colourMask` is the largest colour number.
  std::uint8_t ComposePixel(int x, int y, std::uint8_t under, std::uint8_t colourMask) const;
  // Current position and state without asking the pump (for the display back ends).
  MouseState Peek() const { return {buttons_, x_, y_}; }
  // Changes with every change of what the pointer looks like on screen.
  std::uint64_t Version() const { return version_; }

  // Back-end side: the pointer moved to (x, y) in screen pixels, a button went down or up.
  void InjectMove(int x, int y);
  void InjectButton(std::uint8_t button, bool down);

 private:
  void Poll();
  void Touch() { ++version_; }

  InputPump* pump_ = nullptr;
  bool present_ = true;
  int screenWidth_ = 640;
  int screenHeight_ = 200;
  int hideCounter_ = -1;
  int x_ = 0, y_ = 0;
  std::uint8_t buttons_ = 0;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  PointerShape shape_ = DefaultPointerShape();
  int mickeysX_ = 8, mickeysY_ = 16;
  // Motion in pixels times the sensitivity, in eighths of a mickey, so nothing is lost.
  long motionX8_ = 0, motionY8_ = 0;
  std::array<ButtonCount, kButtonCount> presses_{};
  std::array<ButtonCount, kButtonCount> releases_{};
  std::uint64_t version_ = 0;
};

}  // namespace zelm
