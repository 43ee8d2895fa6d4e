// ObjectAt walks down from the box through the columns whose boxes contain the point; a column
// is searched from the top and left as soon as its boxes start below the point. The triangles of
// an IF head and the area under a CASE diagonal belong to the branch heads.
#include "layout/hit_test.h"

#include <cmath>

#include "layout/column_walk.h"
#include "layout/layout_error.h"
#include "model/object_kind.h"

namespace zelm {
namespace {

HitResult SearchColumn(const LayoutContext& ctx, StrukObject* head, int x, int y, int px, int py) {
  // Whole stretches of a long column that end above the point are stepped over at once.
  long long top = y;
  StrukObject* start =
      head != nullptr ? SkipColumnTo(head, top, static_cast<long long>(py) + 1) : head;
  y = static_cast<int>(top);
  for (StrukObject* b = start; b != nullptr; b = b->below) {
    if (py < y) break;
    HitResult r = ObjectAt(ctx, x, y, px, py, b);
    if (r.hit != nullptr) return r;
    y += b->record.boxHeight - 1;
  }
  return {};
}

HitResult HeadAt(StrukObject* head, int x0, int y0, const ColumnGeometry& g) {
  return {head, false, x0 + g.xOffset, y0 + g.yOffset};
}

}  // namespace

HitResult ObjectAt(const LayoutContext& ctx, int x0, int y0, int px, int py, StrukObject* box) {
  if (box == nullptr) return {};
  const ObjectRecord& r = box->record;
  if (px < x0 || px >= x0 + r.boxWidth || py < y0 || py >= y0 + r.boxHeight) return {};

  const StrukObject* self = box;
  switch (r.kind) {
    case ObjectKind::kRoot:
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      if (const ColumnGeometry* body = r.Body()) {
        HitResult h =
            SearchColumn(ctx, box->firstChild, x0 + body->xOffset, y0 + body->yOffset, px, py);
        if (h.hit != nullptr) return h;
      }
      break;
    case ObjectKind::kIf:
      if (const IfFields* f = r.IfPart()) {
        StrukObject* thenHead = box->firstChild;
        StrukObject* elseHead = thenHead != nullptr ? thenHead->rightColumn : nullptr;
        HitResult h = SearchColumn(ctx, thenHead, x0 + f->thenColumn.xOffset,
                                   y0 + f->thenColumn.yOffset, px, py);
        if (h.hit != nullptr) return h;
        h = SearchColumn(ctx, elseHead, x0 + f->elseColumn.xOffset, y0 + f->elseColumn.yOffset, px,
                         py);
        if (h.hit != nullptr) return h;
        // The head: left of the left diagonal is the yes label, right of the right one the no
        // label, the triangle between them the condition.
        const double dx = px - x0, dy = py - y0;
        const ColumnGeometry& tc = f->thenColumn;
        if (thenHead != nullptr && tc.width > 0 && dy > dx * tc.yOffset / tc.width)
          return HeadAt(thenHead, x0, y0, tc);
        const int rightRun = r.boxWidth - tc.width;
        if (elseHead != nullptr && rightRun > 0 &&
            dy > static_cast<double>(tc.yOffset) * (r.boxWidth - dx) / rightRun)
          return HeadAt(elseHead, x0, y0, f->elseColumn);
      }
      break;
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      if (const ColumnsFields* f = r.ColumnsPart(); f != nullptr && !f->columns.IsNull()) {
        const int n = std::min<int>(f->columnCount, kMaxColumns);
        StrukObject* col = box->firstChild;
        for (int k = 0; k < n && col != nullptr; ++k, col = col->rightColumn) {
          const ColumnGeometry& g = f->columns[k];
          HitResult h = SearchColumn(ctx, col, x0 + g.xOffset, y0 + g.yOffset, px, py);
          if (h.hit != nullptr) return h;
        }
        if (r.kind == ObjectKind::kCase && f->slope > 0.0 && n > 0) {
          const double dx = px - x0, dy = py - y0;
          if (dy > dx / f->slope - 1.0) {
            // Under the diagonal: the label of the column whose range holds dx.
            col = box->firstChild;
            int k = 0;
            while (k + 1 < n && col != nullptr && col->rightColumn != nullptr &&
                   !(dx < f->columns[k + 1].xOffset)) {
              col = col->rightColumn;
              ++k;
            }
            if (col != nullptr) return HeadAt(col, x0, y0, f->columns[k]);
          }
        }
      }
      break;
    default:
      break;
  }

  HitResult result{box, false, x0, y0};
  if (self->record.kind == ObjectKind::kFor) {
    result.onName = py < y0 + r.boxHeight / 2;
  } else if (HasName(self->record.kind)) {
    int n = 10;
    if (ctx.PrintImage()) {
      const double* nameSize = r.NameSize();
      n = static_cast<int>(std::trunc(ctx.text.font.Height() * ctx.system.globalTextFactor *
                                      (nameSize != nullptr ? *nameSize : 1.0))) +
          1;
    }
    result.onName = py < y0 + 3 + n + 3;
  }
  return result;
}

HitResult ObjectUnderPointer(LayoutContext& ctx, StrukObject* root, const WorkspaceOrigin& view,
                             int pointerX, int pointerY) {
  if (root == nullptr) return {};
  const int px = view.scrollX + (pointerX - view.left - 2);
  const int py = view.scrollY + (pointerY - view.top - 2);
  if (px < 0 || py < 0 || px >= root->record.boxWidth || py >= root->record.boxHeight) return {};
  HitResult r = ObjectAt(ctx, 1, 1, px, py, root);
  if (r.hit == nullptr) ctx.Report(kLayoutNothingAtPointer);
  return r;
}

}  // namespace zelm
