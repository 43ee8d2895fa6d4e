#pragma once
// ScreenLineSink: the screen target of the vector font. Strokes are drawn with the graphics
// layer's line, in its current colour, line style, write mode and view port; the text direction
// and horizontal justification are the graphics layer's current text settings.
#include "layout/line_sink.h"

namespace zelm {

class Graphics;

class ScreenLineSink final : public LineSink {
 public:
  explicit ScreenLineSink(Graphics& graphics) : graphics_(graphics) {}

  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override;
  TextLayout CurrentTextLayout() const override;

 private:
  Graphics& graphics_;
};

}  // namespace zelm
