// The drawing primitives on their three targets, thick frame lines, culling, the Escape abort,
// counting and the drawing errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw_world.h"
#include "layout/draw_error.h"
#include "ui/graphics_text.h"

namespace zelm {
namespace {

using testing::DrawWorld;
using testing::PrintLine;
using testing::RecordingPrintField;

constexpr int kBlack = 0;
constexpr int kWhite = 15;

TEST(DrawPrintFieldTest, ThickFrameLinesAreAboutEDotsWide) {
  struct Case {
    const char* what;
    bool thick;
    bool frameMode;
    PrinterKind kind;
    const char* fullVertical;
    bool vertical;
    std::vector<PrintLine> lines;  // pen Round(lf) = 1 throughout
  };
  // The line (10, 10) - (10, 20) or (10, 10) - (20, 10) at E = 3, lf = 1: dots 30 .. 60.
  const Case cases[] = {
      {"thin", false, true, PrinterKind::kLaser, "", true, {{30, 30, 30, 60, 7, 9, 1}}},
      {"vertical edge",
       true,
       true,
       PrinterKind::kLaser,
       "",
       true,
       {{30, 30, 30, 60, 7, 9, 1},
        {29, 27, 29, 60, 7, 9, 1},
        {28, 27, 28, 60, 7, 9, 1},
        {27, 27, 27, 60, 7, 9, 1}}},
      {"horizontal edge",
       true,
       true,
       PrinterKind::kLaser,
       "",
       false,
       {{30, 30, 60, 30, 7, 9, 1},
        {27, 29, 60, 29, 7, 9, 1},
        {27, 28, 60, 28, 7, 9, 1},
        {27, 27, 60, 27, 7, 9, 1}}},
      {"not a frame",
       true,
       false,
       PrinterKind::kLaser,
       "",
       true,
       {{30, 30, 30, 60, 7, 9, 1},
        {29, 30, 29, 60, 7, 9, 1},
        {28, 30, 28, 60, 7, 9, 1},
        {27, 30, 27, 60, 7, 9, 1}}},
      {"plotter drawing thin lines",
       true,
       true,
       PrinterKind::kPlotter,
       "NEIN",
       true,
       {{30, 30, 30, 60, 7, 9, 1}, {30, 30, 30, 60, 7, 9, 1}}},
      {"plotter drawing thick lines itself",
       true,
       true,
       PrinterKind::kPlotter,
       "ja",
       true,
       {{30, 30, 30, 60, 7, 9, 1},
        {29, 27, 29, 60, 7, 9, 1},
        {28, 27, 28, 60, 7, 9, 1},
        {27, 27, 27, 60, 7, 9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w;
    RecordingPrintField field;
    w.system.thickFrames = c.thick;
    w.driver.kind = c.kind;
    w.driver.fullVerticalSeq = c.fullVertical;
    w.state.target = DrawTarget::kPrintField;
    w.state.printField = &field;
    w.state.enlargement = 3.0;
    w.state.frameMode = c.frameMode;
    if (c.vertical)
      DrawFrameLine(w.dc, 10, 20, 10, 10, 7, 9);  // drawn upward, ordered downward
    else
      DrawFrameLine(w.dc, 20, 10, 10, 10, 7, 9);
    // The first stroke keeps the given direction; the further ones are ordered.
    if (!field.lines.empty()) {
      PrintLine& first = field.lines.front();
      if (first.y1 > first.y2 || first.x1 > first.x2) {
        std::swap(first.x1, first.x2);
        std::swap(first.y1, first.y2);
      }
    }
    EXPECT_EQ(field.lines, c.lines);
  }
}

TEST(DrawPrintFieldTest, PointsAreScaledAndShiftedByThePageStrip) {
  DrawWorld w;
  RecordingPrintField field;
  w.printer.lineThicknessFactor = 2.4;
  w.state.target = DrawTarget::kPrintField;
  w.state.printField = &field;
  w.state.enlargement = 2.5;
  w.state.sx = 100;
  w.state.sy = 40;
  DrawLine(w.dc, 3, 5, 41, 61, 1, 2, 3, 4, 11, 12);
  w.state.turned = true;
  DrawLine(w.dc, 3, 5, 41, 61, 0, 0, 0, 0, 11, 12);
  // Round(7.5) = 8 and Round(152.5) = 152: halves go to the even neighbour.
  EXPECT_EQ(field.lines, (std::vector<PrintLine>{
                             {8 - 100 + 1, 12 - 40 + 2, 102 - 100 + 3, 152 - 40 + 4, 11, 12, 2},
                             {8 + 100, 12 - 40, 102 + 100, 152 - 40, 11, 12, 2}}));
}

TEST(DrawPrintFieldTest, CaseSelectorTextSitsAboveTheDiagonal) {
  struct Case {
    const char* what;
    bool centreVertically;
    int selectorLength;
    int branchLength;  // a statement of that many characters in every branch; 0 leaves them
    int vy;            // expected vertical offset of the selector text
  };
  // Metric font at scale 1: 'a' is 6 wide, a line 15 high, the base line 10 below the top.
  const Case cases[] = {
      // 48 x 15, slope 4, width Round(54 + 21 x 4) = 138: y1 = Round(34.5) = 34, and
      // min(Half(34 - 21), 34 - Round(54 / 4) - 21) = min(6, -1): one pixel higher.
      {"selector text fills the head", true, 8, 0, -1},
      {"not centred", false, 8, 0, 0},
      // 6 x 15 over three 42-wide branches: width 260, slope 118 / 15, y1 = 33:
      // min(Half(12), 33 - Round(12 / slope) - 21) = min(6, 10).
      {"wide branches leave room", true, 1, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w;
    RecordingPrintField field;
    w.LoadMetricFont();
    w.system.printImageOff = false;
    w.system.centreVertically = c.centreVertically;
    StrukObject* sel = w.Below(w.Root()->firstChild, ObjectKind::kCase,
                               std::string(static_cast<std::size_t>(c.selectorLength), 'a'));
    if (c.branchLength > 0)
      for (int k = 0; k < 3; ++k)
        w.Fill(ChildColumn(sel, k), ObjectKind::kAnweisung,
               std::string(static_cast<std::size_t>(c.branchLength), 'a'));
    w.Layout();
    w.state.target = DrawTarget::kPrintField;
    w.state.printField = &field;
    w.state.enlargement = 1.0;
    w.Draw(640, 480);
    const ObjectRecord& r = sel->record;
    const ColumnGeometry& body = w.Root()->record.RootPart()->body;
    const int textX = 1 + body.xOffset + r.boxWidth - r.textWidth - 3;
    const int baseY = 1 + body.yOffset + c.vy + 3 + 10;
    // The first character's stroke runs from its base-line origin up to (5, 10).
    const bool found = std::any_of(field.lines.begin(), field.lines.end(), [&](const PrintLine& l) {
      return l.x1 == textX && l.y1 == baseY && l.x2 == textX + 5 && l.y2 == baseY - 10;
    });
    EXPECT_TRUE(found) << "no selector stroke from (" << textX << ", " << baseY << ")";
  }
}

TEST(DrawScreenTest, ThickLinesAreTwoPixelsWideAboveOrLeft) {
  DrawWorld w;
  SetDrawColor(w.ui, kBlack);
  DrawFrameLine(w.dc, 30, 20, 10, 20, 0, 0);
  DrawFrameLine(w.dc, 50, 10, 50, 40, 0, 0);
  for (int x = 10; x <= 30; ++x) {
    EXPECT_EQ(w.Pixel(x, 20), kBlack);
    EXPECT_EQ(w.Pixel(x, 19), kBlack);
    EXPECT_EQ(w.Pixel(x, 21), kWhite);
    EXPECT_EQ(w.Pixel(x, 18), kWhite);
  }
  for (int y = 10; y <= 40; ++y) {
    EXPECT_EQ(w.Pixel(50, y), kBlack);
    EXPECT_EQ(w.Pixel(49, y), kBlack);
    EXPECT_EQ(w.Pixel(51, y), kWhite);
  }
  w.system.thickFrames = false;
  DrawFrameLine(w.dc, 100, 20, 120, 20, 0, 0);
  EXPECT_EQ(w.Pixel(110, 20), kBlack);
  EXPECT_EQ(w.Pixel(110, 19), kWhite);
}

TEST(DrawScreenTest, ScrollOffsetsMoveTheViewAndClip) {
  DrawWorld w;
  w.ClearScreen(100, 100, 199, 199);
  SetDrawColor(w.ui, kBlack);
  w.state.sx = 30;
  w.state.sy = 40;
  DrawLine(w.dc, 0, 50, 200, 50, 0, 0, 0, 0, 0, 0);  // view-port row 10
  EXPECT_EQ(w.Pixel(100, 110), kBlack);
  EXPECT_EQ(w.Pixel(199, 110), kBlack);
  EXPECT_EQ(w.Pixel(99, 110), kWhite);  // clipped to the view port
  EXPECT_EQ(w.Pixel(200, 110), kWhite);
}

TEST(DrawPreviewTest, PointsAreScaledToThePageAndTurned) {
  DrawWorld w;
  w.InstallDriver(2000);
  w.driver.densityFullVertical = 100;
  w.driver.densityFullHorizontal = 100;
  SetDrawColor(w.ui, kBlack);
  w.state.target = DrawTarget::kPreview;
  w.state.enlargement = 4.0;
  w.state.previewZx = 10.0;
  w.state.previewZy = 5.0;
  // x x 4 / 100 x 10 = 0.4 x, y x 4 / 100 x 5 = 0.2 y; device offsets are ignored.
  DrawLine(w.dc, 100, 200, 300, 200, 9, 9, 9, 9, 0, 0);
  EXPECT_EQ(w.Pixel(40, 40), kBlack);
  EXPECT_EQ(w.Pixel(120, 40), kBlack);
  EXPECT_EQ(w.Pixel(121, 40), kWhite);
  // Turned with P = 500: (x, y) becomes (y, 500 - x).
  w.state.turned = true;
  w.state.previewP = 500;
  DrawLine(w.dc, 100, 200, 300, 200, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(w.Pixel(80, 80), kBlack);  // (200, 400)
  EXPECT_EQ(w.Pixel(80, 40), kBlack);  // (200, 200)
  EXPECT_EQ(w.Pixel(81, 60), kWhite);
  // In the preview frame lines stay thin and an empty box shows no cross.
  w.ClearScreen();
  w.state.turned = false;
  w.Layout();
  w.Draw();
  const StrukObject* place = w.Root()->firstChild;
  const int cx = static_cast<int>(0.4 * (1 + 16 + place->record.boxWidth / 2));
  const int cy = static_cast<int>(0.2 * (1 + 27 + place->record.boxHeight / 2));
  EXPECT_EQ(w.Pixel(cx, cy), kWhite);
}

TEST(DrawTest, BoxesOutsideTheViewAreNotDrawn) {
  DrawWorld w;
  RecordingPrintField field;
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "a");
  for (int i = 0; i < 199; ++i) s = w.Below(s, ObjectKind::kAnweisung, "b");
  w.Layout();
  w.state.target = DrawTarget::kPrintField;
  w.state.printField = &field;
  w.state.enlargement = 1.0;
  w.Draw(400, 3000);
  const std::size_t everything = field.lines.size();
  field.lines.clear();
  w.state.sy = 500;
  w.Draw(400, 300);  // rows 500 .. 800 of a structogram 2 640 rows high
  int lowest = 0, highest = 1 << 30;
  for (const PrintLine& l : field.lines) {
    if (l.y1 == l.y2 && std::min(l.x1, l.x2) > 10) {  // box edges, not the ROOT's frame
      lowest = std::max(lowest, l.y1 + 500);
      highest = std::min(highest, l.y1 + 500);
    }
  }
  // Boxes are 14 high: the first drawn starts at 486 or below, the last at 800 or above.
  EXPECT_LE(lowest, 800 + 13);
  EXPECT_GE(highest, 486 - 1);
  EXPECT_LT(field.lines.size() * 5, everything);
}

TEST(DrawTest, PrintFieldCountsEveryBoxOfTheColumnsItEnters) {
  struct Case {
    const char* what;
    int sx, sy, viewWidth, viewHeight;
    long long counted;
  };
  // ROOT, an IF (134 wide at x = 17; its then column ends at x = 83) with its two branch heads
  // and place holders, then ten statements.
  const Case cases[] = {
      {"everything in view", 0, 0, 400, 3000, 16},
      // The body column starts in the strip: all of its boxes are counted, also those below.
      {"boxes below the strip", 0, 0, 400, 60, 16},
      // The then column lies left of the strip, but its boxes are counted when they are skipped.
      {"column left of the strip", 90, 0, 400, 3000, 16},
      // A strip right of the whole structogram skips the ROOT's body column at once.
      {"column right of the strip", 0, 0, 10, 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w;
    RecordingPrintField field;
    StrukObject* alt = w.Below(w.Root()->firstChild, ObjectKind::kIf, "condition");
    StrukObject* s = alt;
    for (int i = 0; i < 10; ++i) s = w.Below(s, ObjectKind::kAnweisung, "a");
    w.Layout();
    ASSERT_EQ(alt->record.boxWidth, 134);
    w.state.target = DrawTarget::kPrintField;
    w.state.printField = &field;
    w.state.enlargement = 1.0;
    w.state.sx = c.sx;
    w.state.sy = c.sy;
    w.Draw(c.viewWidth, c.viewHeight);
    EXPECT_EQ(w.state.total, 16);
    EXPECT_EQ(w.state.counter, c.counted);
  }
}

TEST(DrawTest, EscapeStopsAfterTheBoxBeingDrawnAndOtherKeysAreDiscarded) {
  DrawWorld w;
  RecordingPrintField field;
  StrukObject* a = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "a");
  StrukObject* b = w.Below(a, ObjectKind::kAnweisung, "b");
  w.Below(b, ObjectKind::kAnweisung, "c");
  w.Layout();
  w.state.target = DrawTarget::kPrintField;
  w.state.printField = &field;
  w.state.enlargement = 1.0;
  w.platform->keyboard.Push({'x', 45});
  w.platform->keyboard.Push({27, 1});
  DrawResult r = w.Draw();
  EXPECT_TRUE(r.aborted);
  EXPECT_TRUE(w.state.aborted);
  EXPECT_FALSE(w.platform->keyboard.KeyWaiting());
  // The ROOT and the first two statements were drawn; the third statement's top edge, at the
  // bottom edge of the second, is never drawn on its own.
  const int yThird = 1 + 27 + 13 + 13;
  int topEdges = 0;
  for (const PrintLine& l : field.lines)
    if (l.y1 == yThird && l.y2 == yThird) ++topEdges;
  EXPECT_EQ(topEdges, 1);  // the bottom edge of b only
  // Drawing again draws everything.
  field.lines.clear();
  r = w.Draw();
  EXPECT_FALSE(r.aborted);
  topEdges = 0;
  for (const PrintLine& l : field.lines)
    if (l.y1 == yThird && l.y2 == yThird) ++topEdges;
  EXPECT_EQ(topEdges, 2);  // and the top edge of c
}

TEST(DrawTest, CountsEveryBoxAndReportsUnknownKinds) {
  DrawWorld w;
  StrukObject* alt = w.Below(w.Root()->firstChild, ObjectKind::kIf);
  StrukObject* sel = w.Below(alt, ObjectKind::kCase);
  EXPECT_EQ(CountObjects(w.ctx, w.Root()), 1 + 5 + 7);
  EXPECT_EQ(w.lastError, kOk);
  sel->record.kind = static_cast<ObjectKind>(40);
  EXPECT_EQ(CountObjects(w.ctx, w.Root()), 1 + 5 + 1);
  EXPECT_EQ(w.lastError, kDrawUnknownKind);
  sel->record.kind = ObjectKind::kCase;
}

TEST(DrawTest, ErrorsAreReportedAndDrawingGoesOn) {
  DrawWorld w;
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "a");
  StrukObject* t = w.Below(s, ObjectKind::kAnweisung, "b");
  w.Layout();
  t->record.kind = static_cast<ObjectKind>(13);
  DrawResult r = w.Draw();
  EXPECT_EQ(r.error, kDrawUnknownKind);
  EXPECT_EQ(w.lastError, kDrawUnknownKind);
  t->record.kind = ObjectKind::kAnweisung;

  r = DrawStructogram(w.dc, nullptr, 100, 100);
  EXPECT_EQ(r.error, kDrawNoRoot);
  ErrorCode error = kOk;
  DrawObject(w.dc, nullptr, 0, 0, 100, 100, error);
  EXPECT_EQ(error, kDrawNoBox);
  DrawColumn(w.dc, nullptr, 0, 0, 100, 100, error);
  EXPECT_EQ(error, kDrawNoColumn);
  EXPECT_EQ(w.lastError, kDrawNoColumn);
}

TEST(DrawTest, ProgressTextShowsTheShareOfBoxesDrawn) {
  DrawState st;
  st.name = "HAUPT";
  st.counter = 1;
  st.total = 3;
  EXPECT_EQ(PlotProgressText(st),
            "Plotte aktuelles Struktogramm!|(Abbruch mit ESC)||\xAFHAUPT\xAE||"
            " 33% der Objekte fertig");
  st.counter = 3;
  EXPECT_EQ(PlotProgressText(st).substr(PlotProgressText(st).size() - 23),
            "100% der Objekte fertig");
}

// A column of 120 boxes in small chunks, every seventh a WHILE (holding a box when `filled`), as
// the structogram's body, as the THEN branch of an IF or as a branch of a CASE; laid out.
std::vector<StrukObject*> LongColumn(DrawWorld& w, ObjectKind owner, bool filled) {
  w.ctx.chunking = {4, 3};
  StrukObject* place = w.Root()->firstChild;
  if (owner != ObjectKind::kRoot) {
    StrukObject* head = w.Below(place, owner, "c");
    w.Below(head->firstChild->rightColumn->below, ObjectKind::kAnweisung, "rechts");
    place = head->firstChild->below;
  }
  StrukObject* b = w.Below(place, ObjectKind::kAnweisung, "a");
  std::vector<StrukObject*> boxes{b};
  for (int i = 1; i < 120; ++i) {
    b = w.Below(b, i % 7 == 0 ? ObjectKind::kWhile : ObjectKind::kAnweisung,
                "b" + std::to_string(i));
    if (filled && i % 7 == 0) w.Below(b->firstChild, ObjectKind::kAnweisung, "innen");
    boxes.push_back(b);
  }
  w.Layout();
  return boxes;
}

// The structogram laid out again after its edits only, and a copy of it laid out box by box
// without any index.
ObjectPtr RelayoutAndWalkedCopy(DrawWorld& w) {
  RelayoutStructogram(w.ctx, w.Root());
  ErrorCode code = kOk;
  ObjectPtr walked = CopyObject(w.struk, w.Root(), code);
  EXPECT_EQ(code, kOk);
  if (walked == nullptr) return walked;
  w.ctx.chunking.indexFrom = 0;
  LayoutStructogram(w.ctx, walked.get(), true);
  return walked;
}

TEST(DrawTest, ALongColumnShowsTheSameWhetherItsStretchesAreSteppedOverOrWalked) {
  // The long column as the structogram's body, as the THEN branch of an IF and as a branch of a
  // CASE (a branch head draws its label in its owner's head whatever is stepped over).
  for (ObjectKind owner : {ObjectKind::kRoot, ObjectKind::kIf, ObjectKind::kCase}) {
    SCOPED_TRACE(static_cast<int>(owner));
    DrawWorld w;
    const std::vector<StrukObject*> boxes = LongColumn(w, owner, false);
    // Edits near the top and in the middle.
    ErrorCode code = kOk;
    InsertBelow(w.struk, boxes[3], ObjectKind::kAnweisung, code);
    DeleteObject(w.struk, false, boxes[60]);
    SetText("ein breiterer Text", boxes[80]->record.text);
    MarkLayoutChanged(boxes[80]);
    ObjectPtr walked = RelayoutAndWalkedCopy(w);
    ASSERT_NE(walked, nullptr);
    for (int sy : {0, 40, 333, 800, 1500}) {
      w.state.sy = sy;
      w.ClearScreen();
      DrawStructogram(w.dc, w.Root(), 640, 480);
      const RgbImage stepped = w.Picture();
      w.ClearScreen();
      DrawStructogram(w.dc, walked.get(), 640, 480);
      EXPECT_TRUE(stepped == w.Picture()) << "scrolled to " << sy;
    }
  }
}

// A page's share of a long column in the print field: the stretches above it stepped over, the
// walk stopped below it, and every box counted for the progress panel as when each one is looked
// at. The long column is the body, a THEN branch and a CASE branch, with loops in it.
TEST(DrawTest, PrintFieldStepsOverALongColumnWithTheSameLinesAndCount) {
  for (ObjectKind owner : {ObjectKind::kRoot, ObjectKind::kIf, ObjectKind::kCase}) {
    SCOPED_TRACE(static_cast<int>(owner));
    DrawWorld w;
    const std::vector<StrukObject*> boxes = LongColumn(w, owner, true);
    // Boxes that joined and left chunks since.
    ErrorCode code = kOk;
    InsertBelow(w.struk, boxes[5], ObjectKind::kAnweisung, code);
    DeleteObject(w.struk, false, boxes[50]);
    ObjectPtr walked = RelayoutAndWalkedCopy(w);
    ASSERT_NE(walked, nullptr);
    ASSERT_EQ(walked->record.boxHeight, w.Root()->record.boxHeight);
    w.state.target = DrawTarget::kPrintField;
    w.state.enlargement = 1.5;
    // Pages of 200 dots from the top, far down and past the end; a band shorter than the view.
    struct Share {
      int sy, bandHeight;
    };
    const int height = static_cast<int>(w.Root()->record.boxHeight * 1.5);
    ASSERT_GT(height, 2000);
    const int past = height + 10;
    for (const Share share :
         {Share{0, 0}, Share{height * 2 / 5, 0}, Share{height * 3 / 4, 90}, Share{past, 0}}) {
      SCOPED_TRACE(share.sy);
      auto draw = [&](StrukObject* root, long long& counter, long long& total) {
        RecordingPrintField field;
        w.state.printField = &field;
        w.state.sy = share.sy;
        w.state.bandHeight = share.bandHeight;
        DrawStructogram(w.dc, root, 400, 200);
        counter = w.state.counter;
        total = w.state.total;
        return field.lines;
      };
      long long counter = 0, total = 0, walkedCounter = 0, walkedTotal = 0;
      const std::vector<PrintLine> lines = draw(w.Root(), counter, total);
      EXPECT_EQ(lines, draw(walked.get(), walkedCounter, walkedTotal));
      EXPECT_EQ(counter, walkedCounter);
      EXPECT_EQ(total, walkedTotal);
      EXPECT_EQ(lines.empty(), share.sy == past);
    }
  }
}

}  // namespace
}  // namespace zelm
