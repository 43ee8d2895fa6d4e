// The screen target of the vector font: ViewLine in the direct output modes, the graphics
// layer's line otherwise, and the graphics layer's text settings.
#include "layout/screen_line_sink.h"

#include "platform/graphics.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {

void ScreenLineSink::Line(int x1, int y1, int x2, int y2, int, int) {
  if (ui_.output.mode == kOutputGraphicsLayer)
    ui_.platform.graphics.Line(x1, y1, x2, y2);
  else
    ViewLine(ui_, x1, y1, x2, y2);
}

TextLayout ScreenLineSink::CurrentTextLayout() const {
  TextSettings settings = ui_.platform.graphics.GetTextSettings();
  return {settings.direction == kVertDir, settings.horiz == kCenterText};
}

}  // namespace zelm
