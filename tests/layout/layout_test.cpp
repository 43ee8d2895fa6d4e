// The layout passes on small trees built with the model's own operations. Unless a test says
// otherwise the texts are shown in character cells (PrintImage off) and the header margin is the
// body-aligned 16 pixels.
#include "layout/layout.h"

#include <gtest/gtest.h>

#include "layout/hit_test.h"
#include "layout/layout_error.h"
#include "layout_world.h"

namespace zelm {
namespace {

using testing::LayoutWorld;
using testing::SetLines;

struct Size {
  int w, h;
  friend bool operator==(const Size&, const Size&) = default;
};

Size BoxSize(const StrukObject* b) { return {b->record.boxWidth, b->record.boxHeight}; }

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() { w.system.objectAligned = false; }
  LayoutWorld w;
};

TEST_F(LayoutTest, NewStructogramWorkedExample) {
  StrukObject* root = w.Root();
  StrukObject* place = root->firstChild;
  LayoutPass1(w.ctx, root, true);
  EXPECT_EQ(BoxSize(place), (Size{14, 14}));
  EXPECT_EQ(BoxSize(root), (Size{91, 57}));  // max(72 + 19, 14 + 32) by 14 + 10 + 8 + 25

  LayoutPass2(w.ctx, root);
  EXPECT_EQ(BoxSize(place), (Size{59, 14}));
  const ColumnGeometry& body = root->record.RootPart()->body;
  EXPECT_EQ(body.xOffset, 16);
  EXPECT_EQ(body.yOffset, 27);

  LayoutPass3(w.ctx, root);
  LayoutPass4(w.ctx, root);
  EXPECT_EQ(BoxSize(place), (Size{59, 14}));
  EXPECT_EQ(BoxSize(root), (Size{91, 57}));
  EXPECT_EQ(w.lastError, kOk);
}

// Natural sizes of one box of each kind with its default texts, alone in the structogram.
TEST_F(LayoutTest, NaturalSizeOfEveryKind) {
  struct Case {
    ObjectKind kind;
    Size natural;
  };
  const Case cases[] = {
      {ObjectKind::kAnweisung, {14, 14}}, {ObjectKind::kWhile, {30, 28}},
      {ObjectKind::kRepeat, {30, 28}},    {ObjectKind::kFor, {30, 42}},
      {ObjectKind::kProcedure, {46, 46}}, {ObjectKind::kExit, {43, 27}},
      {ObjectKind::kIf, {127, 30}},       {ObjectKind::kCase, {97, 38}},
      {ObjectKind::kParallel, {40, 46}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ObjectKindKeyword(c.kind));
    LayoutWorld world;
    world.system.objectAligned = false;
    StrukObject* box = world.Below(world.Root()->firstChild, c.kind);
    LayoutPass1(world.ctx, world.Root(), true);
    EXPECT_EQ(BoxSize(box), c.natural);
    // After the whole layout the box fills the body, which is at least 59 wide.
    world.Layout();
    EXPECT_EQ(box->record.boxWidth, std::max(59, c.natural.w));
    EXPECT_EQ(box->record.boxHeight, c.natural.h);
    EXPECT_EQ(world.Root()->record.boxHeight, c.natural.h + 43);
    EXPECT_EQ(world.lastError, kOk);
  }
}

TEST_F(LayoutTest, ObjectAlignedNarrowsTheHeaderMargin) {
  StrukObject* loop = w.Below(w.Root()->firstChild, ObjectKind::kWhile, "abcdefgh");
  w.system.objectAligned = true;
  w.Layout();
  EXPECT_EQ(loop->record.boxWidth, 64 + 3 + 3);   // t + 3 + M with M = 3
  EXPECT_EQ(w.Root()->record.boxWidth, 70 + 32);  // wider than name "OHNE_NAME" + 3 + M
  w.system.objectAligned = false;
  w.Layout();
  EXPECT_EQ(loop->record.boxWidth, 64 + 3 + 16);
}

TEST_F(LayoutTest, MeasureTextInCellsAndInTheVectorFont) {
  w.LoadMetricFont();
  struct Case {
    bool printImage;
    bool rotated;
    std::initializer_list<std::string_view> lines;
    double factor;
    TextExtents expected;
  };
  const Case cases[] = {
      // cells: 8 x 10 per character, the last line 2 short; output units in the vector font
      {false, false, {"*"}, 1.0, {8, 8, 6, 15}},
      {false, false, {"ab", "\tx"}, 1.0, {72, 18, 86, 30}},  // tab to column 8 / to 80 units
      {false,
       false,
       {"a\x01"
        "b"},
       1.0,
       {24, 8, 18, 15}},  // a control character is a cell
      {false, true, {"abc", "d"}, 1.0, {18, 24, 30, 18}},
      {false, false, {"iW"}, 2.0, {16, 8, 24, 29}},  // factor acts on vector units only
      // print image: screen units are output units
      {true, false, {"iW", "a"}, 1.0, {12, 30, 12, 30}},
      {true, true, {"iW", "a"}, 2.0, {58, 24, 58, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.lines.begin());
    w.system.printImageOff = !c.printImage;
    TextLines text(w.heap);
    for (std::string_view line : c.lines) AppendLine(text, line);
    TextExtents e = MeasureText(w.ctx, c.rotated, text, c.factor);
    EXPECT_EQ(e.width, c.expected.width);
    EXPECT_EQ(e.height, c.expected.height);
    EXPECT_EQ(e.widthOut, c.expected.widthOut);
    EXPECT_EQ(e.heightOut, c.expected.heightOut);
  }
  // An empty text has no extent at all, not a negative cell height.
  w.system.printImageOff = true;
  TextLines empty(w.heap);
  TextExtents e = MeasureText(w.ctx, false, empty, 1.0);
  EXPECT_EQ(e.width, 0);
  EXPECT_EQ(e.height, 0);
  EXPECT_EQ(e.heightOut, 0);
}

TEST_F(LayoutTest, PrintImageUsesVectorMetricsForBoxesAndNames) {
  w.LoadMetricFont();
  w.system.printImageOff = false;
  StrukObject* call = w.Below(w.Root()->firstChild, ObjectKind::kProcedure, "Wi");
  w.Layout();
  // name "#" at size 1.5: line Trunc(14 x 1.5) + 1 = 22, width 9 (+3 + M = 28)
  // text "Wi" 12 wide, 15 high: width max(12 + 38, 28) = 50, height 22 + 15 + 28 = 65
  EXPECT_EQ(BoxSize(call).h, 65);
  EXPECT_EQ(call->record.boxHeightOut, 65);
  // ROOT: name "OHNE_NAME" at size 2.0 is 108 wide and 29 high; the body column is 50 + 32.
  EXPECT_EQ(w.Root()->record.boxWidth, 108 + 19);
  EXPECT_EQ(w.Root()->record.boxHeight, 65 + 29 + 15 + 25);
  EXPECT_EQ(w.Root()->record.RootPart()->body.yOffset, 29 + 15 + 9);
}

// Names and texts are measured at their own sizes; afterwards the text metrics, and the extents
// that new boxes get, are those of the settings again: character cells, or the vector font at
// size 1.
TEST_F(LayoutTest, ALayoutLeavesTheTextMetricsOfTheSettings) {
  w.LoadMetricFont();
  StrukObject* call = w.Below(w.Root()->firstChild, ObjectKind::kProcedure, "Wi");
  StrukObject* big = w.Below(call, ObjectKind::kAnweisung, "x");
  big->record.textSize = 3.0;
  for (const bool cells : {true, false}) {
    w.system.printImageOff = cells;
    w.Layout();
    EXPECT_EQ(w.text.lineHeight, cells ? 10 : 15) << cells;
    EXPECT_EQ(w.defaults.defaultHeight, cells ? 10 : 15) << cells;
    EXPECT_EQ(w.defaults.branchHeight, cells ? 10 : 15) << cells;
    if (cells) {
      EXPECT_EQ(w.defaults.defaultWidth, 8);
    }
  }
}

TEST_F(LayoutTest, RemeasureFalseKeepsMainTextExtentsButMeasuresNames) {
  StrukObject* place = w.Root()->firstChild;
  w.Layout();
  place->record.textWidth = 100;
  w.Root()->record.Name()->Assign("ABCDEFGHIJKLM");  // 13 cells = 104
  w.Layout(false);
  EXPECT_EQ(place->record.boxWidth, 106);
  EXPECT_EQ(w.Root()->record.boxWidth, std::max(104 + 19, 106 + 32));
  w.Layout(true);
  EXPECT_EQ(place->record.textWidth, 8);
  EXPECT_EQ(w.Root()->record.boxWidth, 104 + 19);
}

TEST_F(LayoutTest, IfSplitsExtraWidthWithTheSmallerHalfLeft) {
  StrukObject* alt = w.Below(w.Root()->firstChild, ObjectKind::kIf, "condition");  // 9 cells
  w.Layout();
  // Box 4 x 14 + 72 + 6 = 134 wide, columns 64 + 64 - 1 = 127: extra 7 = 3 left + 4 right.
  const IfFields& f = *alt->record.IfPart();
  EXPECT_EQ(alt->record.boxWidth, 134);
  EXPECT_EQ(f.thenColumn.width, 67);
  EXPECT_EQ(f.elseColumn.width, 68);
  EXPECT_EQ(f.thenColumn.xOffset, 0);
  EXPECT_EQ(f.elseColumn.xOffset, 66);
  // Head depth T = max(72 div 4 + 8 + 6, 8 div 4 + 8 + 6) = 32.
  EXPECT_EQ(f.thenColumn.yOffset, 32);
  EXPECT_EQ(f.elseColumn.yOffset, 32);
  EXPECT_EQ(alt->record.boxHeight, 32 + 14);
  // Every box of a column has its column's width.
  EXPECT_EQ(alt->firstChild->record.boxWidth, 67);
  EXPECT_EQ(alt->firstChild->below->record.boxWidth, 67);
  EXPECT_EQ(alt->firstChild->rightColumn->below->record.boxWidth, 68);
}

TEST_F(LayoutTest, IfColumnsGetTheSameHeight) {
  StrukObject* alt = w.Below(w.Root()->firstChild, ObjectKind::kIf);
  StrukObject* thenPlace = alt->firstChild->below;
  StrukObject* s1 = w.Below(thenPlace, ObjectKind::kAnweisung, "a");
  w.Below(s1, ObjectKind::kAnweisung, "b");
  w.Layout();
  StrukObject* elsePlace = alt->firstChild->rightColumn->below;
  // then: 1 + 13 + 13 = 27; the else place holder grows from 14 to 27.
  EXPECT_EQ(elsePlace->record.boxHeight, 27);
  EXPECT_EQ(alt->record.boxHeight, 16 + 27);
}

TEST_F(LayoutTest, CaseSlopeStaysWithinFourAndTen) {
  struct Case {
    const char* selector;
    const char* branchText;
    double slope;
  };
  const Case cases[] = {
      {"s", "a very long statement in a branch", 10.0},  // (808 - 8) / 8 = 100
      {"a selector as wide as its columns", "x", 4.0},   // (40 - 264) / 8 < 0
      {"*", "*", 4.0},                                   // (40 - 8) / 8 exactly
      {"abcdefg", "abcd", 7.0},                          // (112 - 56) / 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    LayoutWorld world;
    world.system.objectAligned = false;
    StrukObject* sel = world.Below(world.Root()->firstChild, ObjectKind::kCase, c.selector);
    for (StrukObject* col = sel->firstChild; col != nullptr; col = col->rightColumn)
      world.Fill(col, ObjectKind::kAnweisung, c.branchText);
    world.Layout();
    const ColumnsFields& f = *sel->record.ColumnsPart();
    EXPECT_DOUBLE_EQ(f.slope, c.slope);
  }
}

TEST_F(LayoutTest, CaseLabelsWidenTheBoxAndTheLastColumnTakesIt) {
  StrukObject* sel = w.Below(w.Root()->firstChild, ObjectKind::kCase);
  w.Layout();
  const ColumnsFields& f = *sel->record.ColumnsPart();
  // Three 14-wide branches: 40 wide, slope 4; each label needs (8 + 6) + 14 / 4 below the
  // diagonal, which widens the box by 31, 13 and 13 to 97.
  EXPECT_EQ(f.columnCount, 3);
  EXPECT_EQ(sel->record.boxWidth, 97);
  EXPECT_EQ(sel->record.boxHeight, 14 + 24);  // + Round(97 / 4)
  EXPECT_EQ(f.columns[0].width, 14);
  EXPECT_EQ(f.columns[1].width, 14);
  EXPECT_EQ(f.columns[2].width, 14 + 57);
  EXPECT_EQ(f.columns[1].xOffset, 13);
  EXPECT_EQ(f.columns[2].xOffset, 26);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.columns[k].yOffset, 24);
  // The branch heads are as wide as their columns and one line high.
  EXPECT_EQ(BoxSize(sel->firstChild), (Size{14, 1}));
  EXPECT_EQ(BoxSize(ChildColumn(sel, 2)), (Size{71, 1}));
}

TEST_F(LayoutTest, WideningACaseMakesItTallerAndMovesWhatFollows) {
  StrukObject* sel = w.Below(w.Root()->firstChild, ObjectKind::kCase);
  w.Layout();
  const int rootHeight = w.Root()->record.boxHeight;
  w.Below(sel, ObjectKind::kAnweisung, "twenty characters...");  // 160 + 6 wide
  w.Layout();
  // The CASE grows from 97 to 166 wide and by Round(166 / 4) - Round(97 / 4) = 18 in height.
  EXPECT_EQ(sel->record.boxWidth, 166);
  EXPECT_EQ(sel->record.boxHeight, 14 + 42);
  EXPECT_EQ(sel->record.ColumnsPart()->columns[0].yOffset, 42);
  EXPECT_EQ(w.Root()->record.boxHeight, rootHeight + 18 + 13);
  EXPECT_EQ(w.lastError, kOk);
}

TEST_F(LayoutTest, RotatedTextsSwapTheirExtentsFirst) {
  StrukObject* loop = w.Below(w.Root()->firstChild, ObjectKind::kFor);
  SetLines(loop, {"ab", "ab", "ab"});  // 16 x 28, turned 28 x 16
  ForFields& ff = *loop->record.ForPart();
  FreeText(ff.text2);
  for (int i = 0; i < 5; ++i) AppendLine(ff.text2, "a");  // 8 x 48, turned 48 x 8
  loop->record.textRotated = true;
  ff.text2Rotated = true;
  w.Layout();
  EXPECT_EQ(loop->record.textWidth, 28);
  EXPECT_EQ(ff.text2Width, 48);
  EXPECT_EQ(loop->record.boxWidth, 48 + 3 + 16);
  EXPECT_EQ(loop->record.boxHeight, 14 + 16 + 8 + 12);
  EXPECT_EQ(ff.body.yOffset, 8 + 6);
}

TEST_F(LayoutTest, PageFitWidensASmallStructogramToThePrintableWidth) {
  struct Case {
    bool printImage;
    std::uint8_t fitMode;
    bool rotated;
    Size root;  // 0 = as laid out without fit
  };
  // Page 2000 dots at 100 dpi, margins 20 + 20 mm = Round(157.48) = 157: 1843 dots at E = 4
  // hold Trunc(1843 / 4) = 460 units.
  const Case cases[] = {
      {true, 1, false, {460, 0}}, {true, 1, true, {0, 460}}, {false, 1, false, {0, 0}},
      {true, 0, false, {0, 0}},   {true, 3, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.printImage << " " << int(c.fitMode) << " " << c.rotated);
    LayoutWorld world;
    world.LoadMetricFont();
    world.InstallDriver(2000);
    world.system.printImageOff = false;
    world.Layout();
    const Size unfitted = BoxSize(world.Root());
    const int placeHeight = world.Root()->firstChild->record.boxHeight;
    world.system.printImageOff = !c.printImage;
    world.Layout();
    const Size plain = BoxSize(world.Root());
    world.printer.fitMode = c.fitMode;
    world.Root()->record.RootPart()->rotateName = c.rotated;
    world.Layout();
    Size expected{c.root.w != 0 ? c.root.w : plain.w, c.root.h != 0 ? c.root.h : plain.h};
    EXPECT_EQ(BoxSize(world.Root()), expected);
    if (c.root.w != 0) {
      EXPECT_EQ(world.Root()->record.boxWidthOut, c.root.w);
      EXPECT_EQ(world.Root()->firstChild->record.boxWidth, c.root.w - 32);
    }
    if (c.root.h != 0) {
      EXPECT_EQ(world.Root()->record.boxHeightOut, c.root.h);
      EXPECT_EQ(world.Root()->firstChild->record.boxHeight, c.root.h - unfitted.h + placeHeight);
    }
  }
}

TEST_F(LayoutTest, OnlyTheExactPassShrinksTheLastBox) {
  StrukObject* loop = w.Below(w.Root()->firstChild, ObjectKind::kWhile);
  StrukObject* inner = loop->firstChild;
  w.Layout();
  const int natural = inner->record.boxHeight;
  inner->record.boxHeight = static_cast<std::int16_t>(natural + 5);
  LayoutPass2(w.ctx, loop);
  EXPECT_EQ(inner->record.boxHeight, natural + 5);
  LayoutPass4(w.ctx, loop);
  EXPECT_EQ(inner->record.boxHeight, natural);
}

TEST_F(LayoutTest, ErrorsAreStoredInPassOrderAndTheLayoutGoesOn) {
  // A box of unknown kind in a column.
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung);
  StrukObject* odd = w.Below(s, ObjectKind::kAnweisung);
  odd->record.kind = static_cast<ObjectKind>(13);
  w.Layout();
  EXPECT_EQ(w.errors, (std::vector<ErrorCode>{kLayoutUnknownKind1, kLayoutUnknownKind2,
                                              kLayoutUnknownKind3, kLayoutUnknownKind4}));
  EXPECT_EQ(w.lastError, kLayoutUnknownKind4);
  EXPECT_EQ(BoxSize(odd), (Size{59, 0}));  // sizes 0, then the column's width
  EXPECT_EQ(BoxSize(s), (Size{59, 14}));
  odd->record.kind = ObjectKind::kAnweisung;

  // A loop whose column has gone.
  w.errors.clear();
  StrukObject* loop = w.Below(odd, ObjectKind::kWhile);
  ObjectPtr column;
  ASSERT_EQ(UnlinkColumn(loop->firstChild, column), kOk);
  w.Layout();
  EXPECT_EQ(w.errors, (std::vector<ErrorCode>{kLayoutColumnAbsent1, kLayoutSizeColumnAbsent2,
                                              kLayoutColumnAbsent2, kLayoutColumnAbsent3,
                                              kLayoutSizeColumnAbsent4, kLayoutColumnAbsent4}));
  EXPECT_GT(w.Root()->record.boxHeight, 0);

  // No box at all.
  w.errors.clear();
  LayoutPass1(w.ctx, nullptr, true);
  LayoutPass2(w.ctx, nullptr);
  LayoutPass3(w.ctx, nullptr);
  LayoutPass4(w.ctx, nullptr);
  EXPECT_EQ(w.errors, (std::vector<ErrorCode>{kLayoutBoxAbsent1, kLayoutBoxAbsent2,
                                              kLayoutBoxAbsent3, kLayoutBoxAbsent4}));
}

TEST_F(LayoutTest, LayoutAllVisitsEveryStructogramAndKeepsTheActiveOne) {
  ErrorCode code = 0;
  StrukObject* second = NewProcedure(w.struk, w.stack, "ZWEI", code);
  ASSERT_EQ(code, kOk);
  StrukObject* first = w.stack.stackHead;
  w.Below(second->firstChild, ObjectKind::kAnweisung, "abcdefghijklmnop");  // 128 + 6
  SetActive(w.stack, first);
  LayoutAll(w.ctx, w.stack);
  EXPECT_EQ(w.stack.active, first);
  EXPECT_EQ(first->record.boxWidth, 91);
  EXPECT_EQ(second->record.boxWidth, 134 + 32);
  EXPECT_EQ(second->firstChild->record.boxWidth, 134);
}

TEST_F(LayoutTest, SizesBeyondSixteenBitsAreExactAndHitTested) {
  // 2601 statements of 14 pixels: 1 + 2601 x 13 = 33 814, beyond the old 16-bit limit.
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung);
  StrukObject* last = s;
  for (int i = 0; i < 2600; ++i) last = w.Below(last, ObjectKind::kAnweisung);
  w.Layout();
  const ObjectRecord& root = w.Root()->record;
  const ColumnGeometry& body = *root.Body();
  EXPECT_EQ(body.height, 33814);
  EXPECT_EQ(root.boxHeight, 33814 + 10 + root.textHeight + 25);
  EXPECT_EQ(last->record.boxHeight, 14);
  // The last box starts 2600 x 13 below the column's top.
  const int lastY = 1 + body.yOffset + 2600 * 13;
  HitResult hit = ObjectAt(w.ctx, 1, 1, 1 + body.xOffset + 5, lastY + 5, w.Root());
  EXPECT_EQ(hit.hit, last);
  EXPECT_EQ(hit.oy, lastY);
  EXPECT_EQ(w.lastError, kOk);
}

}  // namespace
}  // namespace zelm
