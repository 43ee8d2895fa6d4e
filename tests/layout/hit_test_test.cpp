// Hit testing on a laid-out structogram: boxes in columns, the triangles of an IF head, the two
// sides of a CASE diagonal, the name lines, and the pointer mapping of the workspace.
#include "layout/hit_test.h"

#include <gtest/gtest.h>

#include <map>

#include "layout/layout_error.h"
#include "layout_world.h"

namespace zelm {
namespace {

using testing::LayoutWorld;

// Lays out one column of a statement, an IF, a CASE and a FOR under the ROOT, and works out where
// each box starts so that the tests can aim at points relative to it.
class HitTest : public ::testing::Test {
 protected:
  HitTest() {
    // With body alignment the header margin is 16 pixels, which the expected offsets of the FOR
    // body rely on.
    w.system.objectAligned = false;
    stmt = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "a");
    alt = w.Below(stmt, ObjectKind::kIf, "cond");
    sel = w.Below(alt, ObjectKind::kCase, "s");
    loop = w.Below(sel, ObjectKind::kFor);
    // Box sizes and column offsets are read from the records below, so the layout has to run
    // first.
    w.Layout();
    // The ROOT is tested at (1, 1); its body starts at (17, 28).
    const ColumnGeometry& body = w.Root()->record.RootPart()->body;
    // Neighbouring boxes share a border line, so each starts its predecessor's height minus one
    // further down: the statement at 28 is 14 high, which puts the IF at 41.
    int y = 1 + body.yOffset;
    for (StrukObject* b = stmt; b != nullptr; b = b->below) {
      top[b] = y;
      y += b->record.boxHeight - 1;
    }
    left = 1 + body.xOffset;
  }

  // Owns the tree; the box pointers below only refer into it.
  LayoutWorld w;
  StrukObject* stmt;
  StrukObject* alt;
  StrukObject* sel;
  StrukObject* loop;
  std::map<const StrukObject*, int> top;
  int left = 0;
};

TEST_F(HitTest, FindsTheDeepestBoxAndItsCorner) {
  const IfFields& f = *alt->record.IfPart();
  const ColumnsFields& c = *sel->record.ColumnsPart();
  const int iy = top[alt], cy = top[sel], fy = top[loop];
  // T is the depth of the IF head, the distance from the top of the box to its two columns.
  const int iw = alt->record.boxWidth, T = f.thenColumn.yOffset;
  StrukObject* thenHead = alt->firstChild;
  StrukObject* elseHead = thenHead->rightColumn;
  StrukObject* branch2 = ChildColumn(sel, 1);
  StrukObject* branch3 = ChildColumn(sel, 2);
  const int cw = sel->record.boxWidth;
  // The last two fields are the expected corner of the box found, not the point tested.
  struct Case {
    const char* where;
    int px, py;
    const StrukObject* hit;
    bool onName;
    int ox, oy;
  };
  // Points in the IF triangles and under the CASE diagonal lie above the columns, yet they must
  // yield the branch head with the corner of its column. The diagonal is x / slope deep at x: for
  // label 2, with an offset of 13 and slope 4, x is 15, the truncated depth 3 and the tested y 5,
  // just below the line.
  const Case cases[] = {
      {"root name line", 30, 5, w.Root(), true, 1, 1},
      {"root text", 30, 20, w.Root(), false, 1, 1},
      {"root frame below the body", 5, w.Root()->record.boxHeight - 2, w.Root(), false, 1, 1},
      {"statement", left + 3, top[stmt] + 3, stmt, false, left, top[stmt]},
      {"if condition", left + iw / 2, iy + 2, alt, false, left, iy},
      {"if yes triangle", left + 2, iy + T - 2, thenHead, false, left, iy + T},
      {"if no triangle", left + iw - 3, iy + T - 2, elseHead, false, left + f.elseColumn.xOffset,
       iy + T},
      {"if then branch", left + 3, iy + T + 3, thenHead->below, false, left, iy + T},
      {"if else branch", left + iw - 3, iy + T + 3, elseHead->below, false,
       left + f.elseColumn.xOffset, iy + T},
      {"case selector", left + cw - 5, cy + 2, sel, false, left, cy},
      {"case label 2", left + c.columns[1].xOffset + 2,
       cy + static_cast<int>((c.columns[1].xOffset + 2) / c.slope) + 2, branch2, false,
       left + c.columns[1].xOffset, cy + c.columns[1].yOffset},
      {"case label 3", left + cw - 10, cy + c.columns[2].yOffset - 1, branch3, false,
       left + c.columns[2].xOffset, cy + c.columns[2].yOffset},
      {"for upper text", left + 5, fy + 3, loop, true, left, fy},
      {"for lower text", left + 5, fy + loop->record.boxHeight - 3, loop, false, left, fy},
      {"for body", left + 20, fy + 17, loop->firstChild, false, left + 16, fy + 14},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    HitResult r = ObjectAt(w.ctx, 1, 1, k.px, k.py, w.Root());
    EXPECT_EQ(r.hit, k.hit);
    EXPECT_EQ(r.onName, k.onName);
    EXPECT_EQ(r.ox, k.ox);
    EXPECT_EQ(r.oy, k.oy);
  }
}

TEST_F(HitTest, PointsOutsideFindNothing) {
  const ObjectRecord& r = w.Root()->record;
  // With its corner at (1, 1) the ROOT covers 1 to boxWidth and 1 to boxHeight, so these points
  // are the first ones beyond each edge, plus one negative point.
  const int points[][2] = {{0, 5}, {5, 0}, {r.boxWidth + 1, 5}, {5, r.boxHeight + 1}, {-3, -3}};
  for (const auto& p : points) EXPECT_EQ(ObjectAt(w.ctx, 1, 1, p[0], p[1], w.Root()).hit, nullptr);
}

TEST_F(HitTest, NameLineFollowsTheVectorFontWithPrintImage) {
  w.LoadMetricFont();
  w.system.printImageOff = false;
  // The fixture's layout was measured in character cells; the sizes must be computed again with
  // the vector font.
  w.Layout();
  // n = Trunc(14 x 1.0 x 2.0) + 1 = 29: the name takes rows up to y0 + 3 + 29 + 3.
  EXPECT_TRUE(ObjectAt(w.ctx, 1, 1, 30, 1 + 34, w.Root()).onName);
  // The 3 + 29 + 3 = 35 rows start at y 1, so 35 is the last row of the name and 36 the first
  // below it.
  EXPECT_FALSE(ObjectAt(w.ctx, 1, 1, 30, 1 + 35, w.Root()).onName);
}

TEST_F(HitTest, ObjectUnderPointerMapsTheWorkspaceAndReportsGaps) {
  WorkspaceOrigin view;        // workspace at (55, 16), not scrolled
  const int sx = 57, sy = 18;  // screen position of structogram point (0, 0)
  HitResult r = ObjectUnderPointer(w.ctx, w.Root(), view, sx + left + 3, sy + top[stmt] + 3);
  EXPECT_EQ(r.hit, stmt);
  EXPECT_EQ(w.lastError, kOk);

  // Scrolling moves the picture left and up, so the same statement point now appears at x 67
  // instead of 77 and y 29 instead of 49.
  view.scrollX = 10;
  view.scrollY = 20;
  r = ObjectUnderPointer(w.ctx, w.Root(), view, sx + left + 3 - 10, sy + top[stmt] + 3 - 20);
  EXPECT_EQ(r.hit, stmt);

  // Left of or above the structogram: nothing, and no error.
  r = ObjectUnderPointer(w.ctx, w.Root(), view, sx - 20, sy);
  EXPECT_EQ(r.hit, nullptr);
  EXPECT_EQ(r.ox, 0);
  EXPECT_EQ(w.lastError, kOk);

  // Its first column lies inside the structogram but left of the box tested at (1, 1).
  view = {};
  r = ObjectUnderPointer(w.ctx, w.Root(), view, sx, sy + 5);
  EXPECT_EQ(r.hit, nullptr);
  // Unlike a point beyond the left edge, this gap is reported as an error. It comes last because
  // the checks above expect lastError to be still kOk.
  EXPECT_EQ(w.lastError, kLayoutNothingAtPointer);
}

}  // namespace
}  // namespace zelm
