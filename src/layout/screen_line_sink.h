#pragma once
// ScreenLineSink: the screen target of the vector font. In the direct output modes of the
// graphics text helpers (EGA/VGA planar, Hercules) a stroke is a clipped one-pixel line that
// replaces the pixels (ViewLine); otherwise it is the graphics layer's line in its current line
// style and write mode. Either way it is drawn in the current colour and view port. The text
// direction and horizontal justification are the graphics layer's current text settings.
#include "layout/line_sink.h"

namespace zelm {

struct Ui;

class ScreenLineSink final : public LineSink {
 public:
  explicit ScreenLineSink(Ui& ui) : ui_(ui) {}

  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override;
  TextLayout CurrentTextLayout() const override;

 private:
  Ui& ui_;
};

}  // namespace zelm
