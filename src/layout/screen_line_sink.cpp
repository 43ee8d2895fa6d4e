// The screen target of the vector font: lines and text settings of the platform's graphics layer.
#include "layout/screen_line_sink.h"

#include "platform/graphics.h"

namespace zelm {

void ScreenLineSink::Line(int x1, int y1, int x2, int y2, int, int) {
  graphics_.Line(x1, y1, x2, y2);
}

TextLayout ScreenLineSink::CurrentTextLayout() const {
  TextSettings settings = graphics_.GetTextSettings();
  return {settings.direction == kVertDir, settings.horiz == kCenterText};
}

}  // namespace zelm
