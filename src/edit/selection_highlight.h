#pragma once
// The highlight of a carried box or column: an outline drawn in exclusive-or over the workspace,
// so that drawing it a second time gives back the picture underneath. Every pixel of an outline
// is flipped exactly once per drawing, also where its lines meet, and nothing outside the
// workspace is touched.
//   - a box: a rectangle with 3-pixel lines along its edges, one pixel smaller when thick frames
//     are on; a branch head: a thin frame around its label;
//   - a list: the same rectangle around the column, as wide as its head;
//   - a column of an IF: the head's left or right triangle and the column below it; of a CASE:
//     the part of the slanted head line above the column and the column below it, the last
//     column reaching to the CASE's right edge.
#include <vector>

#include "edit/edit_context.h"
#include "edit/edit_support.h"
#include "layout/hit_test.h"

namespace zelm {

struct Highlight {
  enum class Shape { kNone, kRing, kFrame, kPolygon };
  Shape shape = Shape::kNone;
  // kRing and kFrame: the rectangle, screen pixels.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // kPolygon: a closed outline (the last point equals the first), 3 pixels wide.
  std::vector<ScreenPoint> points;
};

// The highlight of the box of a hit.
Highlight BoxHighlight(EditContext& ctx, const HitResult& hit);
// The highlight of the column headed by `head`, whose top-left corner is `corner` on the screen;
// a column operation outlines an IF or CASE column along its head.
Highlight ColumnHighlight(EditContext& ctx, const StrukObject* head, ScreenPoint corner,
                          bool columnOperation);
// The screen corner of a column's head from the hit of one of its boxes.
ScreenPoint ColumnHeadCorner(EditContext& ctx, const HitResult& hit);

// Draws the highlight in exclusive-or, clipped to the workspace.
void ToggleHighlight(EditContext& ctx, const Highlight& highlight);
// The pixels a drawing flips, as absolute screen positions within the workspace (for tests).
std::vector<ScreenPoint> HighlightPixels(const EditContext& ctx, const Highlight& highlight);

}  // namespace zelm
