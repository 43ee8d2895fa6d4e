#pragma once
// Graphics text and pixel helpers: texts in the 8 × 8 character set, horizontal and vertical
// lines, outline rectangles and clipped lines. Three output modes sit on top of the platform's
// graphics layer: 1 draws straight into the framebuffer for 16-colour modes whose colour plane
// fits 64 KB, 0 does the same for the Hercules monochrome mode, and -1 passes every call on to the
// graphics layer. The modes differ where callers can see it: line lengths (the graphics layer's
// lines include both end points, so HLine of n covers n + 1 pixels there), clipping, and the text
// background (only modes 0 and 1 paint it).
#include <cstdint>
#include <string_view>

#include "platform/bios.h"

namespace zelm {

struct Ui;

inline constexpr int kOutputHercules = 0;
inline constexpr int kOutputPlanar = 1;
inline constexpr int kOutputGraphicsLayer = -1;
inline constexpr int kTransparent = 255;

struct OutputState {
  int mode = kOutputGraphicsLayer;
  // View port in absolute screen pixels; coordinates of the operations are relative to
  // (left, top).
  int left = 0, top = 0, right = 639, bottom = 479;
  int textRight = 632, textBottom = 472;  // right - 7, bottom - 7
  int colour = 15;
  int background = 0;  // 0..15 or kTransparent
  int direction = 0;   // 0 horizontal, 1 vertical (reads upward)
  const CharacterSet* patterns = &BiosCharacterSet();
  int screenWidth = 640;
  int bytesPerRow = 80;
  int storedError = 0;
};

// Opens graphics mode through the platform and chooses the output mode. The result of opening is
// kept for ReadGraphError.
void InitGraphics(Ui& ui, int& driver, int& mode, std::string_view driverPath);
// Chooses the output mode for the graphics mode that is open (InitGraphics does this itself).
void ChooseOutputMode(Ui& ui);
// The error that InitGraphics stored, if not 0, else the graphics layer's current one; clears the
// stored error. (Named apart from the graphics layer's result type.)
int ReadGraphError(Ui& ui);

void SetOutputViewPort(Ui& ui, int x1, int y1, int x2, int y2, bool clip);
void SetDrawColor(Ui& ui, int colour);
int GetDrawColor(const Ui& ui);
void SetTextBackground(Ui& ui, int colour);
int GetTextBackground(const Ui& ui);
void SetCharTextStyle(Ui& ui, int font, int direction, int size);

void DrawCharText(Ui& ui, int x, int y, std::string_view text);
void HLine(Ui& ui, int x, int y, int n);
void VLine(Ui& ui, int x, int y, int n);
void OutlineRect(Ui& ui, int x, int y, int w, int h);
void ViewLine(Ui& ui, int x1, int y1, int x2, int y2);

}  // namespace zelm
