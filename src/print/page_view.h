#pragma once
// The page view: a miniature of the printed sheet in the workspace with the active structogram
// placed on it as the print job would place it, the four margins as dotted lines, and buttons
// to print it centred or left-aligned, turned or normal, and to step to the previous or next
// structogram (also Page Up and Page Down). Escape or the right button ends it; every setting it
// changed is restored, except the two toggles, which are changes of the structogram.
#include <functional>

#include "layout/workspace_view.h"

namespace zelm {

struct PageViewHooks {
  // Switches the print image on or off and lays every structogram out again.
  std::function<void(bool on)> setPrintImage;
  // Lays the active structogram out again without measuring its texts anew.
  std::function<void()> relayoutActive;
};

// The preview's scale and the sheet's rectangle on the screen.
struct PageGeometry {
  double zx = 1.0;  // preview pixels per inch of paper
  double zy = 1.0;
  int x = 0;  // the sheet's top-left corner on the screen
  int y = 0;
  int width = 0;
  int height = 0;
};
// From the workspace size, the screen's aspect ratio ax : ay and the installed driver.
PageGeometry ComputePageGeometry(const ScreenGeometry& screen, int ax, int ay,
                                 const PrinterDriver& driver);

// The view; the driver must be installed.
void PageView(ScreenContext& ctx, const PageViewHooks& hooks);

}  // namespace zelm
