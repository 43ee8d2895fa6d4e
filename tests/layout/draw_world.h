#pragma once
// A layout world with a headless 640 x 480 screen and the ui state on top of it, for drawing
// tests: the screen is cleared to white, the view port is the whole screen unless a test sets
// another, and texts are drawn with a transparent background. A recording print field stands in
// for the printing unit's line operation.
#include <memory>
#include <string>
#include <vector>

#include "layout/structogram_draw.h"
#include "layout_world.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "ui/ui_context.h"

namespace zelm::testing {

struct PrintLine {
  int x1, y1, x2, y2, printX, printY, thickness;
  friend bool operator==(const PrintLine&, const PrintLine&) = default;
};

class RecordingPrintField final : public PrintFieldSink {
 public:
  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override {
    lines.push_back({x1, y1, x2, y2, printX, printY, thickness});
  }
  TextLayout CurrentTextLayout() const override { return {}; }
  void SetLineThickness(int dots) override { thickness = dots; }

  int thickness = 0;
  std::vector<PrintLine> lines;
};

struct DrawWorld : LayoutWorld {
  DrawWorld();

  // Clears the screen to white and sets the view port (absolute, inclusive corners).
  void ClearScreen(int left = 0, int top = 0, int right = 639, int bottom = 479);
  // Loads the generated SANS.CHR of the program directory at the initial GlobalTextFactor.
  void LoadSansFont();
  DrawResult Draw(int viewWidth = 640, int viewHeight = 480) {
    return DrawStructogram(dc, Root(), viewWidth, viewHeight);
  }
  // The picture the monitor shows.
  RgbImage Picture() const;
  // Colour index at an absolute screen position.
  int Pixel(int x, int y) const { return platform->graphics.RawPixel(x, y); }

  std::unique_ptr<Platform> platform;
  Ui ui;
  DrawState state;
  DrawContext dc{ctx, ui, state};
};

// Compares the picture with tests/layout/golden/<name>.png; on a missing or different reference
// writes <name>.actual.png beside it and fails.
void ExpectGolden(const RgbImage& picture, const std::string& name);

}  // namespace zelm::testing
