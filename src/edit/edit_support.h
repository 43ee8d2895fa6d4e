#pragma once
// Helpers that every editing operation shares: finding the box under a screen point, the drop
// rectangle, where a box of the structogram lies on the screen, the hints, questions placed at
// a point, and the common ending of an operation (layout, modified flag, redraw, error).
#include <string_view>

#include "edit/edit_context.h"
#include "layout/hit_test.h"
#include "model/error_code.h"

namespace zelm {

// The box of the active structogram under a screen point (null outside the structogram).
HitResult BoxAtScreen(EditContext& ctx, int x, int y);
// The rectangle in which a release point can have a target: x 54 … maxX - 6, y 15 … maxY - 56.
bool InDropRectangle(const EditContext& ctx, int x, int y);
// BoxAtScreen for a release point; null outside the drop rectangle.
HitResult DropTarget(EditContext& ctx, int x, int y);

// The screen position of a structogram point as the workspace shows it (the ROOT drawn at
// (2, 2) of the workspace, moved by the scroll position); the hit test counts the ROOT from 1.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};
ScreenPoint ScreenOfHit(EditContext& ctx, int ox, int oy);

// The loop draws nothing before its next poll.
void NoRedraw(EditContext& ctx);
// "Diese Operation wird leider" / "Einfügen auf das Wurzelobjekt" … "von Zelm nicht
// unterstützt!", and no redraw.
void ShowNotSupported(EditContext& ctx);
void ShowInsertOnRoot(EditContext& ctx);
// An operator hint (a box with "Extra-Hilfe" on, else the double beep), and no redraw.
void ShowEditHint(EditContext& ctx, std::string_view text);
// The operator-error box of a new column outside CASE and PARALLEL, and no redraw.
void ShowColumnOperatorError(EditContext& ctx);

// A message box with its top-left corner near (x, y), kept inside the rectangle (left, top) …
// (right, bottom) as far as it fits; the box position is restored afterwards. With `warning`
// the double beep comes first when warning tones are on.
struct BoxBounds {
  int left = 0;
  int top = 0;
  int right = 639;
  int bottom = 479;
};
int AskAt(EditContext& ctx, int x, int y, const BoxBounds& bounds, int kind, std::string_view text,
          int defaultButton, std::string_view buttons, bool warning = false);
// The whole screen as bounds.
BoxBounds ScreenBounds(const EditContext& ctx);

// Keeps the first error of an operation for the main loop to report.
void StoreError(EditContext& ctx, ErrorCode code);
// After a change: LayoutActive with remeasure, modified set, the workspace redrawn; `code` (the
// operation's own error, if any) is what the loop reports.
void FinishChange(EditContext& ctx, ErrorCode code);
// The end of a drag of a box or column: FinishChange when it changed the program, otherwise no
// redraw and the error kept; the arrow pointer back.
void EndDrag(EditContext& ctx, bool changed, ErrorCode code);

// Whether a parent takes new columns (CASE and PARALLEL).
bool TakesColumns(const StrukObject* parent);

}  // namespace zelm
