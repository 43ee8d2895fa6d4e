// The print field as the drawing code's line target (see field_line_sink.h).
#include "print/field_line_sink.h"

#include "print/xprinter.h"

namespace zelm {

void FieldLineSink::SetLineThickness(int dots) {
  xp_.lineThickness = dots < 0 ? 0 : (dots > 255 ? 255 : dots);
}

void FieldLineSink::Line(int x1, int y1, int x2, int y2, int printX, int printY) {
  DrawDeviceLine(xp_, x1, y1, x2, y2, kModeCopy, printX, printY);
}

}  // namespace zelm
