// Composition of the picture the monitor shows, the window's scale, and the pieces of the
// display that both back ends share.
#include "platform/display.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace zelm {

// Only a move at the very end of the queue is overwritten. One followed by a button event stays,
// so the press keeps the position it happened at.
void WindowInput::PushMove(int x, int y) {
  if (!mouse.empty() && mouse.back().type == ScriptEvent::Type::kMove) {
    mouse.back().x = x;
    mouse.back().y = y;
    return;
  }
  ScriptEvent ev;
  ev.type = ScriptEvent::Type::kMove;
  ev.x = x;
  ev.y = y;
  mouse.push_back(ev);
}

// The event gets no position of its own; the moves queued before it tell where the pointer was.
void WindowInput::PushButton(std::uint8_t button, bool down) {
  ScriptEvent ev;
  ev.type = down ? ScriptEvent::Type::kPress : ScriptEvent::Type::kRelease;
  ev.button = button;
  mouse.push_back(ev);
}

RgbImage ComposeScreen(const Graphics& graphics, const Mouse& mouse) {
  RgbImage image;
  image.width = graphics.Width();
  image.height = graphics.Height();
  image.pixels.resize(std::size_t(image.width) * image.height);
  const auto& palette = graphics.Palette();
  std::array<std::uint32_t, 256> rgb{};
  // All 256 entries are filled, repeating the 16 palette colours, so that any pixel byte is a
  // valid index: 0x1F shows as colour 15.
  for (int i = 0; i < 256; ++i) rgb[i] = kEgaColours[palette[i & 15]];
  const auto pixels = graphics.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) image.pixels[i] = rgb[pixels[i]];
  if (mouse.Visible()) {
    // Only the 16 x 16 cell under the pointer can differ.
    const MouseState m = mouse.Peek();
    const PointerShape& shape = mouse.Shape();
    const std::uint8_t mask = std::uint8_t(graphics.GetMaxColor());
    for (int row = 0; row < 16; ++row) {
      // The hot spot, not the cell's corner, sits at the mouse position, so near an edge part of
      // the cell falls outside and is skipped. With the mouse at x = 0 and hotSpotX = 3, columns 0
      // to 2 are dropped.
      const int y = m.y - shape.hotSpotY + row;
      if (y < 0 || y >= image.height) continue;
      for (int col = 0; col < 16; ++col) {
        const int x = m.x - shape.hotSpotX + col;
        if (x < 0 || x >= image.width) continue;
        // The pointer is combined with the colour number from the framebuffer, not with the RGB
        // value already in the image; the result then goes through the same table.
        const std::uint8_t under = graphics.RawPixel(x, y);
        image.pixels[std::size_t(y) * image.width + x] = rgb[mouse.ComposePixel(x, y, under, mask)];
      }
    }
  }
  return image;
}

ErrorCode Display::WriteScreenshot(const std::string& path, const Graphics& graphics,
                                   const Mouse& mouse) const {
  try {
    return WritePng(path, ComposeScreen(graphics, mouse));
  } catch (const std::bad_alloc&) {
    // Short of memory (a program that filled it): no picture, and the program goes on.
    return kDosNotEnoughMemory;
  }
}

int ChooseScale(int width, int height, int desktopWidth, int desktopHeight, const char* override) {
  if (override != nullptr && *override != '\0') {
    char* end = nullptr;
    const long v = std::strtol(override, &end, 10);
    // The whole text must be a number in range; "2x", "0" or "17" falls through to the computed
    // scale.
    if (end != override && *end == '\0' && v >= 1 && v <= 16) return int(v);
  }
  if (width <= 0 || height <= 0 || desktopWidth <= 0 || desktopHeight <= 0) return 1;
  // Leave room for the window frame, title bar and panels.
  const int availW = desktopWidth * 9 / 10, availH = desktopHeight * 9 / 10;
  // The tighter direction decides: 640 x 480 on 1920 x 1080 has 1728 x 972 available, which gives
  // 2 both ways.
  const int scale = std::min(availW / width, availH / height);
  return std::max(1, scale);
}

PictureRect PictureAtScale(int width, int height, int shownHeight, int scale) {
  scale = std::max(1, scale);
  int vertical = scale;
  // Rounds scale * shownHeight / height to the nearest whole number. For 640 x 350 shown at 480
  // with scale 2, 2270 / 700 gives 3, so the picture is 1280 x 1050.
  if (height > 0 && shownHeight > height)
    vertical = std::max(1, (2 * scale * shownHeight + height) / (2 * height));
  return PictureRect{0, 0, width * scale, height * vertical};
}

PictureRect FitPicture(int width, int height, int shownHeight, int windowWidth, int windowHeight) {
  if (width <= 0 || height <= 0) return {};
  int scale = std::max(1, windowWidth / width);
  PictureRect r = PictureAtScale(width, height, shownHeight, scale);
  // The first scale looks at the width alone, and vertical stretching can make the picture too
  // high. That 1280 x 1050 picture in a 1280 x 1000 window drops to scale 1.
  while (scale > 1 && (r.w > windowWidth || r.h > windowHeight))
    r = PictureAtScale(width, height, shownHeight, --scale);
  // At scale 1 the picture may still exceed the window; the offsets then turn negative and both
  // sides are cut equally.
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

int DisplayHeight(int width, int height, int aspectX) {
  if (aspectX == kAspectBase) return height;
  return width * 3 / 4;
}

}  // namespace zelm
