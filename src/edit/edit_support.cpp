// Helpers shared by the editing operations.
#include "edit/edit_support.h"

#include <algorithm>

#include "edit/edit_texts.h"
#include "layout/layout.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {

// The origin carries the workspace corner and the scroll position, so callers pass plain screen
// coordinates; ScreenOfHit goes the other way.
HitResult BoxAtScreen(EditContext& ctx, int x, int y) {
  const ScreenGeometry& g = ctx.view().geometry;
  const WorkspaceOrigin origin{g.WorkspaceX(), g.WorkspaceY(), ctx.view().sx, ctx.view().sy};
  return ObjectUnderPointer(ctx.layout(), ctx.stack().active, origin, x, y);
}

// Both edges count as inside: with maxX 639 and maxY 479, x runs from 54 to 633 and y from 15 to
// 423.
bool InDropRectangle(const EditContext& ctx, int x, int y) {
  const ScreenGeometry& g = ctx.screen.view.geometry;
  return x >= 54 && x <= g.maxX - 6 && y >= 15 && y <= g.maxY - 56;
}

HitResult DropTarget(EditContext& ctx, int x, int y) {
  if (!InDropRectangle(ctx, x, y)) return {};
  return BoxAtScreen(ctx, x, y);
}

// Turns layout coordinates into screen pixels: with the workspace at x 60 and a scroll of 30, ox
// 100 gives 60 + 100 + 1 - 30 = 131.
ScreenPoint ScreenOfHit(EditContext& ctx, int ox, int oy) {
  const ScreenGeometry& g = ctx.view().geometry;
  return {g.WorkspaceX() + ox + 1 - ctx.view().sx, g.WorkspaceY() + oy + 1 - ctx.view().sy};
}

// Only clears the request, so a later step can set it again, as OpenProcedure does at its end.
void NoRedraw(EditContext& ctx) { ctx.view().redrawWorkspace = false; }

void ShowNotSupported(EditContext& ctx) {
  ShowUnsupported(ctx.screen, edit_texts::kNotSupported);
  NoRedraw(ctx);
}

void ShowInsertOnRoot(EditContext& ctx) {
  ShowUnsupported(ctx.screen, edit_texts::kInsertOnRoot);
  NoRedraw(ctx);
}

void ShowEditHint(EditContext& ctx, std::string_view text) {
  ShowOperatorHint(ctx.ui, text);
  NoRedraw(ctx);
}

void ShowColumnOperatorError(EditContext& ctx) {
  ShowOperatorHint3(ctx.ui, edit_texts::kOperatorError1, edit_texts::kOperatorError2,
                    edit_texts::kOperatorError3);
  NoRedraw(ctx);
}

BoxBounds ScreenBounds(const EditContext& ctx) {
  const ScreenGeometry& g = ctx.screen.view.geometry;
  return {0, 0, g.maxX, g.maxY};
}

// Asks near the given point but keeps the box inside the bounds, and returns the number of the
// chosen button.
int AskAt(EditContext& ctx, int x, int y, const BoxBounds& bounds, int kind, std::string_view text,
          int defaultButton, std::string_view buttons, bool warning) {
  // The box covers 324 × 114 pixels with its shadow.
  const int right = std::max(bounds.left, bounds.right - (kBoxWidth + 3));
  // The lower limit by max keeps std::clamp defined when the bounds are smaller than the box; the
  // box then starts at their top left corner.
  const int bottom = std::max(bounds.top, bounds.bottom - (kBoxHeight + 3));
  SetBoxPosition(ctx.ui, std::clamp(x, bounds.left, right), std::clamp(y, bounds.top, bottom));
  ctx.ui.box.requestDoubleBeep = warning && ctx.ui.feedback.warningTones;
  const int answer = MessageBox(ctx.ui, kind, text, defaultButton, buttons);
  // The beep request and the position hold for this one box, so both are reset before the answer
  // is returned.
  ctx.ui.box.requestDoubleBeep = false;
  RestoreBoxPosition(ctx.ui);
  return answer;
}

// The first error wins: a later one is dropped while lastError still holds an earlier code.
// FinishChange, in contrast, overwrites it.
void StoreError(EditContext& ctx, ErrorCode code) {
  if (code != kOk && ctx.ui.lastError == kOk) ctx.ui.lastError = code;
}

void FinishChange(EditContext& ctx, ErrorCode code) {
  // The operations mark what they changed; what they did not reach keeps its layout.
  RelayoutActive(ctx.layout(), ctx.stack());
  // The operation's own failure is the one to show, not a layout code that followed from it.
  if (code != kOk) ctx.ui.lastError = code;
  // Set even when the operation failed, since it may have changed part of the tree before the
  // failure.
  ctx.stack().modified = true;
  ctx.view().redrawWorkspace = true;
}

// Common end of a drag. A failure that left the tree alone is only stored, without a new layout or
// the modified mark; the arrow pointer returns in both cases.
void EndDrag(EditContext& ctx, bool changed, ErrorCode code) {
  if (changed) {
    FinishChange(ctx, code);
  } else {
    NoRedraw(ctx);
    StoreError(ctx, code);
  }
  SetPointerShape(ctx.ui, PointerShapeId::kArrow);
}

// A box without a parent takes no columns, so callers may pass a null parent.
bool TakesColumns(const StrukObject* parent) {
  return parent != nullptr && HasColumnTable(parent->kind());
}

}  // namespace zelm
