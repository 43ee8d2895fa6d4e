// The exclusive-or highlight of carried boxes and columns: where it runs, that it stays inside
// the workspace, and that drawing it twice gives the picture back.
#include "edit/selection_highlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "edit_world.h"
#include "model/tree_3d.h"

namespace zelm::test {
namespace {

std::vector<std::uint8_t> Frame(const EditWorld& w) {
  const auto pixels = w.platform->graphics.Pixels();
  return {pixels.begin(), pixels.end()};
}

HitResult HitOn(EditWorld& w, const StrukObject* box) {
  const ScreenPoint p = w.PointOn(box);
  return BoxAtScreen(w.ctx, p.x, p.y);
}

const char* kBody =
    "ANWEISUNG:a IF:i[XIF:y ANWEISUNG:b|XIF:n ANWEISUNG:c ANWEISUNG:d] "
    "CASE:s[XCASE:p ANWEISUNG:e|XCASE:q ANWEISUNG:f|XCASE:r ANWEISUNG:g]";

// Every highlight the operations draw, by what is carried.
std::vector<Highlight> AllHighlights(EditWorld& w) {
  std::vector<Highlight> all;
  for (const char* label : {"a", "i", "y", "q"})
    all.push_back(BoxHighlight(w.ctx, HitOn(w, w.Find(label))));
  for (const char* label : {"c", "y", "n", "p", "q", "r"}) {
    const HitResult hit = HitOn(w, w.Find(label));
    all.push_back(ColumnHighlight(w.ctx, ColumnHead(hit.hit), ColumnHeadCorner(w.ctx, hit),
                                  IsBranchHead(hit.hit->kind())));
  }
  return all;
}

TEST(SelectionHighlight, FlipsItsOutlineOnceAndTheSecondDrawingRestores) {
  EditWorld w;
  w.SetBody(kBody);
  const int width = w.platform->graphics.Width();
  for (const Highlight& h : AllHighlights(w)) {
    const std::vector<std::uint8_t> before = Frame(w);
    const std::vector<ScreenPoint> outline = HighlightPixels(w.ctx, h);
    ASSERT_FALSE(outline.empty());
    ToggleHighlight(w.ctx, h);
    const std::vector<std::uint8_t> drawn = Frame(w);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != drawn[i];
    EXPECT_EQ(changed, outline.size()) << static_cast<int>(h.shape);
    for (const ScreenPoint& p : outline) {
      const std::size_t i = static_cast<std::size_t>(p.y) * width + p.x;
      EXPECT_EQ(drawn[i], before[i] ^ 12) << p.x << "," << p.y;
    }
    ToggleHighlight(w.ctx, h);
    EXPECT_EQ(Frame(w), before) << static_cast<int>(h.shape);
  }
}

TEST(SelectionHighlight, ABoxIsFramedOnItsEdgesOnePixelSmallerWithThickFrames) {
  for (const bool thick : {false, true}) {
    EditWorld w;
    w.system.thickFrames = thick;
    w.SetBody("ANWEISUNG:a WHILE:w[ANWEISUNG:b]");
    const HitResult hit = HitOn(w, w.Find("w"));
    const ScreenPoint corner = ScreenOfHit(w.ctx, hit.ox, hit.oy);
    const std::vector<ScreenPoint> outline = HighlightPixels(w.ctx, BoxHighlight(w.ctx, hit));
    const auto [minX, maxX] = std::minmax_element(outline.begin(), outline.end(),
                                                  [](auto a, auto b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(outline.begin(), outline.end(),
                                                  [](auto a, auto b) { return a.y < b.y; });
    const ObjectRecord& r = w.Find("w")->record;
    const int less = thick ? 1 : 0;
    EXPECT_EQ(minX->x, corner.x - 1) << thick;
    EXPECT_EQ(minY->y, corner.y - 1) << thick;
    EXPECT_EQ(maxX->x, corner.x + r.boxWidth - less) << thick;
    EXPECT_EQ(maxY->y, corner.y + r.boxHeight - less) << thick;
    // Three pixels wide: the inside of the box beyond them stays as it is.
    const auto has = [&](int x, int y) {
      return std::any_of(outline.begin(), outline.end(),
                         [&](ScreenPoint p) { return p.x == x && p.y == y; });
    };
    EXPECT_TRUE(has(corner.x + 1, corner.y + 5)) << thick;
    EXPECT_FALSE(has(corner.x + 2, corner.y + 5)) << thick;
  }
}

TEST(SelectionHighlight, IfAndCaseColumnsFollowTheirHeads) {
  EditWorld w;
  w.SetBody(kBody);
  auto column = [&](const char* label) {
    const HitResult hit = HitOn(w, w.Find(label));
    return ColumnHighlight(w.ctx, ColumnHead(hit.hit), ColumnHeadCorner(w.ctx, hit), true);
  };
  // The IF's corners: its then column starts at the top-left one, its else column at the
  // top-right one; both meet at the top of the else column.
  const HitResult ifHit = HitOn(w, w.Find("i"));
  const ScreenPoint ifCorner = ScreenOfHit(w.ctx, ifHit.ox, ifHit.oy);
  const ObjectRecord& ifRecord = w.Find("i")->record;
  const IfFields& f = *ifRecord.IfPart();
  const Highlight yes = column("y");
  const Highlight no = column("n");
  ASSERT_EQ(yes.shape, Highlight::Shape::kPolygon);
  ASSERT_EQ(no.shape, Highlight::Shape::kPolygon);
  EXPECT_EQ(yes.points[0].x, ifCorner.x);
  EXPECT_EQ(yes.points[0].y, ifCorner.y);
  EXPECT_EQ(yes.points[1].x, ifCorner.x + f.elseColumn.xOffset);
  EXPECT_EQ(yes.points[1].y, ifCorner.y + f.thenColumn.yOffset);
  EXPECT_EQ(no.points[0].x, ifCorner.x + ifRecord.boxWidth - 1);
  EXPECT_EQ(no.points[0].y, ifCorner.y);
  // Both columns are stretched to the IF's bottom.
  EXPECT_EQ(yes.points[2].y, ifCorner.y + ifRecord.boxHeight - 1);
  EXPECT_EQ(no.points[1].y, ifCorner.y + ifRecord.boxHeight - 1);

  // CASE columns start on the slanted line; the last one ends at the CASE's right edge.
  const HitResult caseHit = HitOn(w, w.Find("s"));
  const ScreenPoint caseCorner = ScreenOfHit(w.ctx, caseHit.ox, caseHit.oy);
  const ObjectRecord& caseRecord = w.Find("s")->record;
  const double slope = caseRecord.ColumnsPart()->slope;
  int previousRight = caseCorner.x;
  for (const char* label : {"p", "q", "r"}) {
    const Highlight h = column(label);
    ASSERT_EQ(h.shape, Highlight::Shape::kPolygon) << label;
    for (int i = 0; i < 2; ++i) {
      const int dx = h.points[i].x - caseCorner.x;
      EXPECT_EQ(h.points[i].y, caseCorner.y + static_cast<int>(std::nearbyint(dx / slope)))
          << label;
    }
    EXPECT_EQ(h.points[0].x, previousRight) << label;  // columns share their border line
    previousRight = h.points[1].x;
  }
  EXPECT_EQ(previousRight, caseCorner.x + caseRecord.boxWidth - 1);
}

TEST(SelectionHighlight, StaysInsideTheWorkspace) {
  EditWorld w;
  w.SetBody(kBody);
  // Scrolled so that the statement "a" starts above and left of the workspace.
  w.view.sx = 20;
  w.view.sy = 50;
  w.Refresh();
  const Highlight h = BoxHighlight(w.ctx, HitOn(w, w.Find("c")));
  // The list of the root's statements, whose head lies above the workspace.
  const HitResult onCase = HitOn(w, w.Find("s"));
  const ScreenPoint head = ColumnHeadCorner(w.ctx, onCase);
  ASSERT_LT(head.y, w.view.geometry.WorkspaceY());
  const Highlight list = ColumnHighlight(w.ctx, ColumnHead(onCase.hit), head, false);
  const ScreenGeometry& g = w.view.geometry;
  for (const Highlight& each : {h, list}) {
    const std::vector<std::uint8_t> before = Frame(w);
    ToggleHighlight(w.ctx, each);
    const std::vector<std::uint8_t> drawn = Frame(w);
    bool outside = false;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= g.WorkspaceX() && x < g.WorkspaceX() + g.WorkspaceWidth() &&
                            y >= g.WorkspaceY() && y < g.WorkspaceY() + g.WorkspaceHeight();
        if (!inside && drawn[y * 640 + x] != before[y * 640 + x]) outside = true;
      }
    EXPECT_FALSE(outside);
    EXPECT_NE(drawn, before);
    ToggleHighlight(w.ctx, each);
    EXPECT_EQ(Frame(w), before);
  }
}

}  // namespace
}  // namespace zelm::test
