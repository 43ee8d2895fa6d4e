// Golden pictures of small structograms drawn headless into a 640 x 480 screen: every box kind
// in character cells, a five-branch CASE with nested loops in the vector font, a very wide IF
// condition with turned texts, a scrolled and clipped view, the page preview and the print
// field. Each picture was looked at before it was kept: lines meet, diagonals end at the column
// boundaries, texts sit inside their boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "draw_world.h"
#include "layout/real_math.h"
#include "ui/graphics_text.h"

namespace zelm {
namespace {

using testing::DrawWorld;
using testing::ExpectGolden;
using testing::SetLines;

StrukObject* Branch(StrukObject* box, int k) { return ChildColumn(box, k); }

void SetName(StrukObject* box, std::string_view name) { box->record.Name()->Assign(name); }

// Every kind once: a statement, a call, an exit, the three loops, IF, CASE and PARALLEL, with
// empty places left in some of them.
void BuildAllKinds(DrawWorld& w) {
  SetName(w.Root(), "BEISPIEL");
  SetText("Alle Sinnbilder", w.Root()->record.text);
  StrukObject* s = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "x := 1");
  StrukObject* call = w.Below(s, ObjectKind::kProcedure, "(x, y)");
  SetName(call, "AUSGABE");
  StrukObject* exit = w.Below(call, ObjectKind::kExit, "bei Fehler");
  SetName(exit, "ENDE");
  StrukObject* loop = w.Below(exit, ObjectKind::kWhile, "solange x < 10");
  w.Fill(loop->firstChild, ObjectKind::kAnweisung, "x := x + 1");
  StrukObject* rep = w.Below(loop, ObjectKind::kRepeat, "bis fertig");
  StrukObject* count = w.Below(rep, ObjectKind::kFor, "bis 9");
  SetText("f\x81r i := 1", count->record.ForPart()->text2);
  w.Fill(count->firstChild, ObjectKind::kAnweisung, "summe := summe + i");
  StrukObject* alt = w.Below(count, ObjectKind::kIf, "x > 5");
  w.Fill(Branch(alt, 0), ObjectKind::kAnweisung, "gro\xE1");
  StrukObject* sel = w.Below(alt, ObjectKind::kCase, "Wahl");
  const char* labels[] = {"1", "2", "sonst"};
  for (int k = 0; k < 3; ++k) {
    SetText(labels[k], Branch(sel, k)->record.text);
    if (k < 2) w.Fill(Branch(sel, k), ObjectKind::kAnweisung, k == 0 ? "laden" : "sichern");
  }
  StrukObject* par = w.Below(sel, ObjectKind::kParallel);
  w.Fill(Branch(par, 0), ObjectKind::kAnweisung, "links");
  w.Fill(Branch(par, 1), ObjectKind::kAnweisung, "Mitte");
}

TEST(DrawGoldenTest, EveryKindInCharacterCells) {
  DrawWorld w;
  BuildAllKinds(w);
  w.Layout();
  EXPECT_EQ(w.lastError, kOk);
  DrawResult r = w.Draw();
  EXPECT_EQ(r.error, kOk);
  ExpectGolden(w.Picture(), "kinds_cells");
}

// A CASE with five branches whose first branch nests three loops, in the vector font with thin
// frames.
void BuildNestedCase(DrawWorld& w) {
  SetName(w.Root(), "MENUE");
  SetText("Auswahl im Hauptmen\x81", w.Root()->record.text);
  StrukObject* read = w.Below(w.Root()->firstChild, ObjectKind::kAnweisung, "Taste lesen");
  StrukObject* sel = w.Below(read, ObjectKind::kCase, "Taste");
  for (int k = 0; k < 2; ++k) {
    ErrorCode code = kOk;
    InsertColumnAfter(w.struk, Branch(sel, 1 + k), ObjectKind::kUndefined, code);
    ASSERT_EQ(code, kOk);
  }
  const char* labels[] = {"'n'", "'l'", "'s'", "'d'", "sonst"};
  for (int k = 0; k < 5; ++k) SetText(labels[k], Branch(sel, k)->record.text);
  StrukObject* outer = w.Fill(Branch(sel, 0), ObjectKind::kRepeat, "bis alle");
  StrukObject* mid = w.Fill(outer->firstChild, ObjectKind::kFor, "bis n");
  SetText("f\x81r i := 1", mid->record.ForPart()->text2);
  StrukObject* inner = w.Fill(mid->firstChild, ObjectKind::kWhile, "solange a[i] > 0");
  w.Fill(inner->firstChild, ObjectKind::kAnweisung, "a[i] := a[i] - 1");
  w.Fill(Branch(sel, 1), ObjectKind::kAnweisung, "Laden");
  w.Fill(Branch(sel, 2), ObjectKind::kAnweisung, "Speichern");
  w.Fill(Branch(sel, 3), ObjectKind::kAnweisung, "Drucken");
  w.Below(sel, ObjectKind::kAnweisung, "Bildschirm neu zeichnen");
}

TEST(DrawGoldenTest, FiveBranchCaseWithNestedLoopsInTheVectorFont) {
  DrawWorld w;
  w.LoadSansFont();
  w.system.printImageOff = false;
  w.system.thickFrames = false;
  BuildNestedCase(w);
  w.Layout();
  EXPECT_EQ(w.lastError, kOk);
  w.Draw();
  ExpectGolden(w.Picture(), "case_nested_vector");
}

// An IF whose condition is much wider than its branches, and texts turned by 90 degrees.
void BuildWideIf(DrawWorld& w) {
  SetName(w.Root(), "PRUEFE");
  StrukObject* alt = w.Below(w.Root()->firstChild, ObjectKind::kIf,
                             "(Z\x84hler > Grenze) und nicht Abbruch und Eingabe g\x81ltig");
  StrukObject* yes = w.Fill(Branch(alt, 0), ObjectKind::kAnweisung);
  SetLines(yes, {"Zeile eins", "zwei", "drei"});
  yes->record.textRotated = true;
  w.Fill(Branch(alt, 1), ObjectKind::kAnweisung, "nein");
  StrukObject* count = w.Below(alt, ObjectKind::kFor, "bis 3");
  SetText("f\x81r k := 1", count->record.ForPart()->text2);
  count->record.textRotated = true;
  count->record.ForPart()->text2Rotated = true;
  w.Fill(count->firstChild, ObjectKind::kAnweisung, "Schritt");
}

TEST(DrawGoldenTest, WideIfConditionAndTurnedTexts) {
  struct Case {
    const char* name;
    bool printImage;
  };
  const Case cases[] = {{"wide_if_vector", true}, {"wide_if_cells", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w;
    w.LoadSansFont();
    w.system.printImageOff = !c.printImage;
    w.system.centreHorizontally = true;
    BuildWideIf(w);
    w.Layout();
    EXPECT_EQ(w.lastError, kOk);
    w.Draw();
    ExpectGolden(w.Picture(), c.name);
  }
}

TEST(DrawGoldenTest, ScrolledViewClipsBoxesAndTexts) {
  struct Case {
    const char* name;
    bool printImage;
  };
  const Case cases[] = {{"scrolled_cells", false}, {"scrolled_vector", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w;
    w.LoadSansFont();
    w.system.printImageOff = !c.printImage;
    BuildAllKinds(w);
    w.Layout();
    // A 300 x 200 view at (100, 100) showing the structogram from point (45, 60) on.
    w.ClearScreen(100, 100, 399, 299);
    Graphics& g = w.platform->graphics;
    g.SetViewPort(0, 0, 639, 479, true);
    g.SetColor(4);
    g.Rectangle(99, 99, 400, 300);
    SetOutputViewPort(w.ui, 100, 100, 399, 299, true);
    w.state.sx = 45;
    w.state.sy = 60;
    w.Draw(300, 200);
    ExpectGolden(w.Picture(), c.name);
  }
}

TEST(DrawGoldenTest, PagePreviewNormalAndTurned) {
  DrawWorld w;
  w.LoadSansFont();
  w.InstallDriver(2400, 3300);
  w.driver.densityFullVertical = 300;
  w.driver.densityFullHorizontal = 300;
  w.system.printImageOff = false;
  BuildNestedCase(w);
  w.Layout();
  Graphics& g = w.platform->graphics;
  const int pages[2][2] = {{20, 20}, {330, 20}};
  for (int turned = 0; turned < 2; ++turned) {
    const int left = pages[turned][0], top = pages[turned][1];
    // A page 8 x 11 inches at 35 preview pixels per inch.
    g.SetViewPort(0, 0, 639, 479, true);
    g.SetColor(8);
    g.Rectangle(left, top, left + 280, top + 385);
    SetOutputViewPort(w.ui, left + 20, top + 20, left + 279, top + 384, true);
    w.Root()->record.RootPart()->rotateName = turned == 1;
    w.state.target = DrawTarget::kPreview;
    w.state.enlargement = 3.0;
    w.state.previewZx = 35.0;
    w.state.previewZy = 35.0;
    w.state.previewP = w.Root()->record.boxWidth;
    w.Draw(Round(260 / 35.0 * 300), Round(365 / 35.0 * 300));
  }
  ExpectGolden(w.Picture(), "preview");
}

// A print field of one-bit dots with the pen widths of the printing unit: a vertical run for
// flat lines, a horizontal run for steep ones, centred on the line.
class RasterPrintField final : public PrintFieldSink {
 public:
  RasterPrintField(int width, int height) : width_(width), height_(height), dots_(width * height) {}
  void SetLineThickness(int dots) override { thickness_ = dots; }
  TextLayout CurrentTextLayout() const override { return {}; }
  void Line(int x1, int y1, int x2, int y2, int, int) override {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    const bool steep = dx < dy;
    int error = steep ? 2 * dx - dy : 2 * dy - dx;
    int x = x1, y = y1;
    for (int i = 0; i <= (steep ? dy : dx); ++i) {
      Dot(x, y, steep);
      if (steep) {
        if (error < 1) {
          error += 2 * dx;
        } else {
          error += 2 * dx - 2 * dy;
          x += stepX;
        }
        y += stepY;
      } else {
        if (error < 1) {
          error += 2 * dy;
        } else {
          error += 2 * dy - 2 * dx;
          y += stepY;
        }
        x += stepX;
      }
    }
  }
  RgbImage Picture() const {
    RgbImage image{width_, height_, {}};
    for (bool dot : dots_) image.pixels.push_back(dot ? 0x000000u : 0xFFFFFFu);
    return image;
  }

 private:
  void Dot(int x, int y, bool steep) {
    for (int j = 0; j < thickness_; ++j) {
      const int px = steep ? x + j - thickness_ / 2 : x;
      const int py = steep ? y : y + j - thickness_ / 2;
      if (px >= 0 && py >= 0 && px < width_ && py < height_) dots_[py * width_ + px] = true;
    }
  }
  int width_, height_;
  int thickness_ = 1;
  std::vector<bool> dots_;
};

TEST(DrawGoldenTest, PrintFieldWithThickFrames) {
  DrawWorld w;
  w.LoadSansFont();
  w.InstallDriver(1280, 960);
  w.system.printImageOff = false;
  w.system.centreHorizontally = true;
  BuildWideIf(w);
  w.Layout();
  // Printing multiplies the text factor by the enlargement and draws in dots; at E = 1.2 the
  // whole structogram fits the 640 x 480 field.
  const double e = 1.2;
  w.system.globalTextFactor *= e;
  RasterPrintField field(640, 480);
  w.state.target = DrawTarget::kPrintField;
  w.state.printField = &field;
  w.state.enlargement = e;
  w.state.sx = 0;
  w.state.sy = 0;
  w.Draw(533, 400);  // the field in structogram units
  EXPECT_FALSE(w.state.aborted);
  ExpectGolden(field.Picture(), "print_field");
}

}  // namespace
}  // namespace zelm
