// The exclusive-or highlight of carried boxes and columns. The outline is first collected as a
// mask over the workspace and then flipped once per pixel, so that meeting lines do not cancel
// each other out and a second drawing restores the screen exactly.
#include "edit/selection_highlight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/tree_3d.h"
#include "platform/platform.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

constexpr std::uint8_t kHighlightFlip = 12;

struct Mask {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  void Set(int x, int y) {
    if (x < left || y < top || x >= left + width || y >= top + height) return;
    bits[static_cast<std::size_t>(y - top) * width + (x - left)] = 1;
  }
};

Mask WorkspaceMask(const EditContext& ctx) {
  const ScreenGeometry& g = ctx.screen.view.geometry;
  Mask m;
  m.left = g.WorkspaceX();
  m.top = g.WorkspaceY();
  m.width = std::max(0, g.WorkspaceWidth());
  m.height = std::max(0, g.WorkspaceHeight());
  m.bits.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  return m;
}

// A line three pixels wide: the middle line and one to either side across its main direction.
void ThickLine(Mask& m, ScreenPoint a, ScreenPoint b) {
  const bool flat = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
  for (int o = -1; o <= 1; ++o) {
    int x = a.x + (flat ? 0 : o), y = a.y + (flat ? o : 0);
    const int x2 = b.x + (flat ? 0 : o), y2 = b.y + (flat ? o : 0);
    const int dx = std::abs(x2 - x), dy = std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    int err = dx - dy;
    for (;;) {
      m.Set(x, y);
      if (x == x2 && y == y2) break;
      const int e2 = 2 * err;
      if (e2 > -dy) {
        err -= dy;
        x += sx;
      }
      if (e2 < dx) {
        err += dx;
        y += sy;
      }
    }
  }
}

void Fill(Mask& m, const Highlight& h) {
  switch (h.shape) {
    case Highlight::Shape::kNone:
      break;
    case Highlight::Shape::kRing: {
      // Lines 3 pixels wide centred on the rectangle's edges.
      const int x1 = h.x - 1, y1 = h.y - 1, x2 = h.x + h.width, y2 = h.y + h.height;
      for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
          const bool inner =
              x > h.x + 1 && x < h.x + h.width - 2 && y > h.y + 1 && y < h.y + h.height - 2;
          if (!inner) m.Set(x, y);
        }
      }
      break;
    }
    case Highlight::Shape::kFrame: {
      const int x2 = h.x + h.width - 1, y2 = h.y + h.height - 1;
      for (int x = h.x; x <= x2; ++x) {
        m.Set(x, h.y);
        m.Set(x, y2);
      }
      for (int y = h.y; y <= y2; ++y) {
        m.Set(h.x, y);
        m.Set(x2, y);
      }
      break;
    }
    case Highlight::Shape::kPolygon:
      for (std::size_t i = 0; i + 1 < h.points.size(); ++i)
        ThickLine(m, h.points[i], h.points[i + 1]);
      break;
  }
}

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// 1 + the sum of (height - 1) over the column: boxes share their border lines.
int ColumnHeight(const StrukObject* head) {
  int h = 1;
  for (const StrukObject* b = head; b != nullptr; b = b->below) h += b->record.boxHeight - 1;
  return h;
}

int ColumnIndex(const StrukObject* head) {
  int k = 0;
  for (const StrukObject* c = head->leftColumn; c != nullptr; c = c->leftColumn) ++k;
  return k;
}

Highlight Ring(EditContext& ctx, int x, int y, int width, int height) {
  Highlight h;
  h.shape = Highlight::Shape::kRing;
  const int less = ctx.system().thickFrames ? 1 : 0;
  h.x = x;
  h.y = y;
  h.width = width - less;
  h.height = height - less;
  return h;
}

}  // namespace

ScreenPoint ColumnHeadCorner(EditContext& ctx, const HitResult& hit) {
  int oy = hit.oy;
  for (const StrukObject* b = hit.hit != nullptr ? hit.hit->above : nullptr; b != nullptr;
       b = b->above)
    oy -= b->record.boxHeight - 1;
  return ScreenOfHit(ctx, hit.ox, oy);
}

Highlight BoxHighlight(EditContext& ctx, const HitResult& hit) {
  if (hit.hit == nullptr) return {};
  const ObjectRecord& r = hit.hit->record;
  const ScreenPoint p = ScreenOfHit(ctx, hit.ox, hit.oy);
  if (!IsBranchHead(r.kind)) return Ring(ctx, p.x, p.y, r.boxWidth, r.boxHeight);
  // The label of a branch head stands above its column, at the left (at the right for the
  // right branch of an IF).
  Highlight h;
  h.shape = Highlight::Shape::kFrame;
  const int labelX = r.kind == ObjectKind::kXIf && hit.hit->leftColumn != nullptr
                         ? p.x + r.boxWidth - r.textWidth - 4
                         : p.x + 3;
  h.x = labelX - 2;
  h.y = p.y - r.textHeight - 4;
  h.width = r.textWidth + 4;
  h.height = r.textHeight + 4;
  return h;
}

Highlight ColumnHighlight(EditContext& ctx, const StrukObject* head, ScreenPoint corner,
                          bool columnOperation) {
  if (head == nullptr) return {};
  const int bottom = corner.y + ColumnHeight(head) - 1;
  const StrukObject* parent = head->parent;
  if (columnOperation && parent != nullptr) {
    const ObjectRecord& pr = parent->record;
    if (const IfFields* f = pr.IfPart()) {
      const bool left = head->leftColumn == nullptr;
      const ColumnGeometry& own = left ? f->thenColumn : f->elseColumn;
      const int px = corner.x - own.xOffset, py = corner.y - own.yOffset;
      const int meetX = px + f->elseColumn.xOffset, meetY = py + f->thenColumn.yOffset;
      const int right = px + pr.boxWidth - 1;
      Highlight h;
      h.shape = Highlight::Shape::kPolygon;
      if (left) {
        h.points = {{px, py}, {meetX, meetY}, {meetX, bottom}, {px, bottom}, {px, py}};
      } else {
        h.points = {{right, py}, {right, bottom}, {meetX, bottom}, {meetX, meetY}, {right, py}};
      }
      return h;
    }
    const ColumnsFields* f = pr.ColumnsPart();
    if (pr.kind == ObjectKind::kCase && f != nullptr && !f->columns.IsNull() && f->slope > 0.0) {
      const int k = ColumnIndex(head);
      if (k < kMaxColumns) {
        const ColumnGeometry& c = f->columns[k];
        const int px = corner.x - c.xOffset, py = corner.y - c.yOffset;
        const int xl = corner.x;
        const int xr = head->rightColumn == nullptr ? px + pr.boxWidth - 1 : xl + c.width - 1;
        auto diagonal = [&](int x) { return py + RoundHalfEven((x - px) / f->slope); };
        Highlight h;
        h.shape = Highlight::Shape::kPolygon;
        h.points = {
            {xl, diagonal(xl)}, {xr, diagonal(xr)}, {xr, bottom}, {xl, bottom}, {xl, diagonal(xl)}};
        return h;
      }
    }
  }
  return Ring(ctx, corner.x, corner.y, head->record.boxWidth, ColumnHeight(head));
}

std::vector<ScreenPoint> HighlightPixels(const EditContext& ctx, const Highlight& highlight) {
  Mask m = WorkspaceMask(ctx);
  Fill(m, highlight);
  std::vector<ScreenPoint> pixels;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.bits[static_cast<std::size_t>(y) * m.width + x])
        pixels.push_back({m.left + x, m.top + y});
  return pixels;
}

void ToggleHighlight(EditContext& ctx, const Highlight& highlight) {
  if (highlight.shape == Highlight::Shape::kNone) return;
  Graphics& graphics = ctx.ui.platform.graphics;
  const std::vector<ScreenPoint> pixels = HighlightPixels(ctx, highlight);
  if (pixels.empty()) return;
  const bool visible = ctx.ui.pointer.visible;
  if (visible) HidePointer(ctx.ui);
  // On 16 colours the outline flips by light red, so it stands out against the black frame
  // lines it runs along as well as against the background (a cyan band with a red line where a
  // frame line was); on two colours there is only the one way to flip.
  const auto flip = static_cast<std::uint8_t>(
      graphics.GetMaxColor() >= 15 ? kHighlightFlip : graphics.GetMaxColor());
  std::span<std::uint8_t> fb = graphics.MutablePixels();
  const int w = graphics.Width(), h = graphics.Height();
  for (const ScreenPoint& p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
    fb[static_cast<std::size_t>(p.y) * w + p.x] ^= flip;
  }
  if (visible) ShowPointer(ctx.ui);
}

}  // namespace zelm
