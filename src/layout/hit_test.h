#pragma once
// Hit testing: which box of a laid-out structogram lies under a point, whether the point is on
// the box's name (or on the upper text of a FOR), and where the box's top-left corner is.
#include "layout/layout_context.h"
#include "model/struk_object.h"

namespace zelm {

struct HitResult {
  StrukObject* hit = nullptr;
  bool onName = false;
  int ox = 0;  // top-left corner of the hit box, in the coordinates of the point
  int oy = 0;
};

// The deepest box of the subtree drawn at (x0, y0) whose area contains (px, py). Below the head
// of an IF or CASE the branch heads take the triangles of their branches.
HitResult ObjectAt(const LayoutContext& ctx, int x0, int y0, int px, int py, StrukObject* box);

// Where the workspace shows the structogram: its top-left corner on the screen and the scroll
// position (the structogram point shown at that corner).
struct WorkspaceOrigin {
  int left = 55;
  int top = 16;
  int scrollX = 0;
  int scrollY = 0;
};

// ObjectAt for a pointer position on the screen. Outside the structogram the result is null with
// offsets 0; no box at a point inside it stores 1657 in the running error.
HitResult ObjectUnderPointer(LayoutContext& ctx, StrukObject* root, const WorkspaceOrigin& view,
                             int pointerX, int pointerY);

}  // namespace zelm
