#pragma once
// GraphicsStateGuard: what a dialog changes in the graphics layer's state (view port, line, fill
// and text settings, write mode, drawing and background colour), saved when the dialog starts
// and put back when it ends. The guard starts the dialog on the whole screen with clipping, in
// copy mode and with solid thin lines.
#include "platform/graphics.h"

namespace zelm {

struct Ui;

class GraphicsStateGuard {
 public:
  explicit GraphicsStateGuard(Ui& ui);
  ~GraphicsStateGuard();
  GraphicsStateGuard(const GraphicsStateGuard&) = delete;
  GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

 private:
  Ui& ui_;
  ViewPortSettings view_;
  LineSettings line_;
  FillSettings fill_;
  TextSettings text_;
  int writeMode_;
  int colour_;
  int background_;
};

}  // namespace zelm
