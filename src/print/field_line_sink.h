#pragma once
// FieldLineSink: the print field as the drawing code's line target. DrawStructogram (with the
// target DrawTarget::kPrintField and DrawState::printField pointing here) sets the pen width
// before each line and hands every line with its two print offsets, which become the plotter's
// and PostScript's rotation and vertical references. Lines are drawn in copy mode.
#include "layout/structogram_draw.h"

namespace zelm {

class XPrinter;

class FieldLineSink final : public PrintFieldSink {
 public:
  explicit FieldLineSink(XPrinter& xp) : xp_(xp) {}
  void SetLineThickness(int dots) override;
  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override;
  TextLayout CurrentTextLayout() const override { return {}; }

 private:
  XPrinter& xp_;
};

}  // namespace zelm
