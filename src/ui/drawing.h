#pragma once
// The small drawing operations that every dialog uses: plain and multi-line frames with a title
// strip, raised and pressed 3-D buttons, rectangles, group boxes and 32 × 32 icons. Coordinates
// are screen pixels relative to the current view port; a rectangle (x, y, width, height) covers
// x … x + width - 1 and y … y + height - 1.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelm {

struct Ui;

// Outline in the current drawing colour.
void DrawRect(Ui& ui, int x, int y, int width, int height);
// Solid fill in the current drawing colour.
void FillRect(Ui& ui, int x, int y, int width, int height);

// Styles: 0 nothing; 1 thin rectangle; 2 plus a second one 1 pixel inside; 3 3-pixel lines;
// 4 a second rectangle 2 pixels inside; 5 second rectangles 2 and 3 inside; 6 1 and 3 inside.
// x = -1 centres the frame horizontally on the screen, y = -1 vertically. A non-empty title gets
// a strip in the frame colour from y - 8 to y with the title centred in it.
void DrawFrame(Ui& ui, int x, int y, int width, int height, std::string_view title, int style,
               int frameColour, int titleColour);
// A thin rectangle (x1, y1)–(x2, y2) in the frame colour with a bevel one pixel inside it.
void DrawButton3D(Ui& ui, int x1, int y1, int x2, int y2, bool pressed, int frameColour,
                  int faceColour);
// colours: the rectangle in the low four bits, the gap behind the title in the high four bits.
void DrawGroupBox(Ui& ui, int x, int y, int width, int height, std::string_view title,
                  int colours, int textColour);

// 32 rows of 32 bits, bit 31 leftmost; two-colour icons have a second plane.
using IconPlane = std::array<std::uint32_t, 32>;
struct Icon {
  IconPlane plane{};
  std::optional<IconPlane> second;
};

// First plane in colour, and where only the second plane is set, secondColour.
void DrawIcon(Ui& ui, int x, int y, const Icon& icon, int colour, int secondColour);
// The plane drawn shifted down by rowShift rows in colour.
void DrawIconShadow(Ui& ui, int x, int y, const IconPlane& plane, int rowShift, int colour);
// For each row one XOR line in colour 8 from the leftmost to the rightmost set pixel (shown while
// an icon is dragged; drawing it twice restores the screen).
void DrawIconSilhouette(Ui& ui, int x, int y, const IconPlane& plane);
// The hourglass outline of the waiting icons, its 48 × 64 cell at (x, y).
void DrawHourglass(Ui& ui, int x, int y, int colour);

}  // namespace zelm
