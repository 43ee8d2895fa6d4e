// Saving and restoring the graphics state around a dialog.
#include "ui/graphics_state_guard.h"

#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/ui_context.h"

namespace zelm {

// Everything is saved in the initialisers, before the body changes anything. The colour comes from
// ui.output because in Hercules mode the layer holds only its lowest bit. The guard keeps a
// reference, so ui must outlive it.
GraphicsStateGuard::GraphicsStateGuard(Ui& ui)
    : ui_(ui),
      view_(ui.platform.graphics.GetViewSettings()),
      line_(ui.platform.graphics.GetLineSettings()),
      fill_(ui.platform.graphics.GetFillSettings()),
      text_(ui.platform.graphics.GetTextSettings()),
      writeMode_(ui.platform.graphics.GetWriteMode()),
      colour_(ui.output.colour),
      background_(ui.output.background) {
  Graphics& g = ui.platform.graphics;
  SetOutputViewPort(ui, 0, 0, g.GetMaxX(), g.GetMaxY(), true);
  g.SetWriteMode(kCopyPut);
  g.SetLineStyle(kSolidLn, 0, kNormWidth);
}

GraphicsStateGuard::~GraphicsStateGuard() {
  Graphics& g = ui_.platform.graphics;
  // SetOutputViewPort and SetDrawColor are used instead of the layer's own calls so that the
  // copies in ui.output, which the direct drawing relies on, are put back as well.
  SetOutputViewPort(ui_, view_.left, view_.top, view_.right, view_.bottom, view_.clip);
  g.SetLineStyle(line_.style, line_.pattern, line_.thickness);
  g.SetFillStyle(fill_.pattern, fill_.colour);
  g.SetTextStyle(text_.font, text_.direction, text_.charSize);
  g.SetTextJustify(text_.horiz, text_.vert);
  g.SetWriteMode(writeMode_);
  SetDrawColor(ui_, colour_);
  SetTextBackground(ui_, background_);
}

}  // namespace zelm
