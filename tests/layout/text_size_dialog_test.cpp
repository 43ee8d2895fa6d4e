// The text-size dialog: its range, steps, marker, labels and read-outs as numbers, then the
// dialog itself driven by scripted pointer actions on a headless screen (dragging the marker,
// the buttons and keys, what is saved and restored), and golden pictures of both boxes.
#include "layout/text_size_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "draw_world.h"
#include "platform/png_image.h"
#include "platform/script.h"
#include "ui/graphics_text.h"

namespace zelm {
namespace {

using testing::DrawWorld;

constexpr TextSizeRange kRelative{0.01, 3.0};

TEST(TextSizeDialogNumbers, RangeForRelativeAndGlobalFactors) {
  struct Case {
    bool relative;
    int height;
    double min;
    double max;
  };
  const Case cases[] = {
      {true, 44, 0.01, 3.0},
      {false, 44, 0.0, 2.0},  // SANS.CHR
      {false, 14, 0.0, 7.0},
      {false, 1, 3.0, 100.0},
      // A font taller than 100 units: Trunc(100 / H) is 0 like the minimum; the range keeps a
      // hundredth so that the slider still works.
      {false, 150, 0.0, 0.01},
  };
  for (const Case& c : cases) {
    const TextSizeRange r = TextSizeRangeFor(c.relative, c.height);
    EXPECT_DOUBLE_EQ(r.min, c.min) << c.height;
    EXPECT_DOUBLE_EQ(r.max, c.max) << c.height;
  }
}

TEST(TextSizeDialogNumbers, StepsRoundToHundredthsWithinTheRange) {
  struct Case {
    double value;
    int dx;
    TextSizeRange range;
    double expected;
  };
  const Case cases[] = {
      {1.0, 30, kRelative, 1.90},   // 1 + 30 × 2.99 / 100 = 1.897
      {1.0, 1, kRelative, 1.03},    // 1.0299
      {0.5, -3, kRelative, 0.41},   // 0.4103
      {2.9, 30, kRelative, 3.0},    // held at the maximum
      {0.2, -50, kRelative, 0.01},  // held at the minimum
      {1.0, 10, {0.0, 7.0}, 1.7},  {1.234, 0, kRelative, 1.23},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(StepTextSize(c.value, c.dx, c.range), c.expected) << c.value << " " << c.dx;
  }
}

TEST(TextSizeDialogNumbers, MarkerPositionsAndTickLabels) {
  EXPECT_EQ(TextSizeMarker(0.01, kRelative), 0);
  EXPECT_EQ(TextSizeMarker(3.0, kRelative), 100);
  EXPECT_EQ(TextSizeMarker(1.0, kRelative), 33);  // 0.99 / 2.99 × 100 = 33.1
  EXPECT_EQ(TextSizeMarker(1.505, kRelative), 50);
  // A start value from a file may lie outside the scale; the marker stays on it.
  EXPECT_EQ(TextSizeMarker(5.0, kRelative), 100);
  EXPECT_EQ(TextSizeMarker(-1.0, kRelative), 0);

  const char* relativeLabels[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"};
  for (int tick = 0; tick < 7; ++tick) {
    EXPECT_EQ(TextSizeTickLabel(kRelative, tick), relativeLabels[tick]) << tick;
  }
  EXPECT_EQ(TextSizeTickLabel({0.0, 7.0}, 3), "3.5");
}

TEST(TextSizeDialogNumbers, ReadoutsOfFactorPixelHeightAndPrintedHeight) {
  DrawWorld w;
  w.LoadMetricFont();  // H = 14
  struct Case {
    const char* what;
    bool driver;
    bool inch;
    bool relative;
    double value;
    double base;
    TextSizeReadouts expected;
  };
  const Case cases[] = {
      {"no driver", false, false, true, 2.0, 0.5, {"2.00", "14", "H\x94he in mm:", "???"}},
      // 14 pixels × E 4 / 100 dpi × 25 = 14.0.
      {"mm", true, false, true, 2.0, 0.5, {"2.00", "14", "H\x94he in mm:", "14.0"}},
      {"inch", true, true, true, 2.0, 0.5, {"2.00", "14", "H\x94he in inch:", "0.6"}},
      // The global factor is not multiplied by a base.
      {"global", true, false, false, 1.5, 0.5, {"1.50", "21", "H\x94he in mm:", "21.0"}},
  };
  for (const Case& c : cases) {
    w.driver.installed = c.driver;
    w.printer.showInch = c.inch;
    const TextSizeReadouts r = TextSizeReadoutsFor(w.ctx, c.value, c.relative, c.base);
    EXPECT_EQ(r.factor, c.expected.factor) << c.what;
    EXPECT_EQ(r.pixelHeight, c.expected.pixelHeight) << c.what;
    EXPECT_EQ(r.printedLabel, c.expected.printedLabel) << c.what;
    EXPECT_EQ(r.printedHeight, c.expected.printedHeight) << c.what;
  }
}

// The dialog on a headless screen. The relative box stands at (65, 36): its scale runs from
// x 121 at y 160, its buttons at y 264 (OK from x 215, ABBRUCH from x 365). The global box
// stands at (100, 100): scale from x 130 at y 164, buttons at y 208 (OK 140, ABBRUCH 250).
struct DialogWorld : DrawWorld {
  void Script(const std::string& text) {
    zelm::Script script;
    const ScriptError error = ParseScript(text, script);
    ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
    platform->SetScript(std::move(script));
  }
  double Relative(double start, double base = 1.0) {
    return TextSizeDialog(ui, ctx, 65, 36,
                          " relative Textgr\x94\xE1"
                          "e Text",
                          true, start, base);
  }
  double Global(double start) {
    return TextSizeDialog(ui, ctx, 100, 100,
                          " Globale Zeichengr\x94\xE1"
                          "e ",
                          false, start, 1.0);
  }
};

std::string Drag(int fromX, int toX, int y) {
  return "move " + std::to_string(fromX) + " " + std::to_string(y) + "\npress left\nwait 1\nmove " +
         std::to_string(toX) + " " + std::to_string(y) + "\nwait 1\nrelease left\nwait 1\n";
}

std::string Click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\nwait 1\n";
}

constexpr int kRelativeOkX = 240;
constexpr int kRelativeCancelX = 390;
constexpr int kRelativeButtonY = 269;

TEST(TextSizeDialogRun, DraggingTheMarkerAndLeavingByTheButtonsOnly) {
  struct Case {
    const char* what;
    double start;
    std::string script;
    double expected;
  };
  const Case cases[] = {
      {"drag right, OK", 1.0, Drag(150, 180, 160) + Click(kRelativeOkX, kRelativeButtonY), 1.9},
      {"two drags, OK", 1.0,
       Drag(150, 160, 160) + Drag(150, 140, 162) + Click(kRelativeOkX, kRelativeButtonY), 1.0},
      {"drag past the end", 2.9, Drag(200, 260, 160) + Click(kRelativeOkX, kRelativeButtonY), 3.0},
      {"drag, ABBRUCH", 1.0, Drag(150, 180, 160) + Click(kRelativeCancelX, kRelativeButtonY), 1.0},
      // Keys end nothing: Enter is no "OK", Esc no "ABBRUCH".
      {"drag, Enter, ABBRUCH", 1.0,
       Drag(150, 120, 160) + "key Enter\nwait 1\n" + Click(kRelativeCancelX, kRelativeButtonY),
       1.0},
      {"drag, Esc, OK", 1.0,
       Drag(150, 120, 160) + "key Esc\nwait 1\n" + Click(kRelativeOkX, kRelativeButtonY), 0.1},
      // A press beside the scale moves nothing.
      {"press off the scale", 1.0, Drag(150, 180, 190) + Click(kRelativeOkX, kRelativeButtonY),
       1.0},
      {"OK at once keeps the start", 0.37, Click(kRelativeOkX, kRelativeButtonY), 0.37},
  };
  for (const Case& c : cases) {
    DialogWorld w;
    w.LoadMetricFont();
    w.Script(c.script);
    EXPECT_DOUBLE_EQ(w.Relative(c.start), c.expected) << c.what;
  }
}

TEST(TextSizeDialogRun, WithoutAFontReturnsZeroAndDrawsNothing) {
  DialogWorld w;
  const RgbImage before = w.Picture();
  EXPECT_EQ(w.Relative(1.0), 0.0);
  EXPECT_EQ(w.Global(1.0), 0.0);
  EXPECT_EQ(w.Picture(), before);
}

// Something to see under the box, so that restoring it can be checked.
void PaintBackground(DialogWorld& w) {
  Graphics& g = w.platform->graphics;
  for (int i = 0; i < 16; ++i) {
    g.SetFillStyle(kSolidFill, i);
    g.Bar(i * 40, 0, i * 40 + 39, 479);
  }
}

TEST(TextSizeDialogRun, TheGlobalBoxSavesTheScreenAsTheSavingModeAllows) {
  struct Case {
    const char* what;
    int savingMode;
    bool memory;
    bool restored;
  };
  const Case cases[] = {
      {"kept buffer", 0, true, true},  {"buffer per box", 1, true, true},
      {"no memory", 1, false, false},  {"kept buffer, no memory", 0, false, false},
      {"never saved", 2, true, false},
  };
  for (const Case& c : cases) {
    DialogWorld w;
    w.LoadMetricFont();
    PaintBackground(w);
    w.ui.box.savingMode = c.savingMode;
    if (!c.memory) w.ui.maxBufferBytes = 0;
    const RgbImage before = w.Picture();
    w.Script(Drag(150, 160, 164) + Click(165, 213));
    EXPECT_DOUBLE_EQ(w.Global(1.0), 1.7) << c.what;
    EXPECT_EQ(w.Picture() == before, c.restored) << c.what;
    // Without a saved screen the box says that the screen is about to be rebuilt, and the loop
    // is asked to redraw it all.
    EXPECT_EQ(w.ui.box.fullRedrawRequested, !c.restored) << c.what;
    if (!c.restored) {
      EXPECT_EQ(w.Pixel(200, 140), 15) << c.what;
    }
  }
}

TEST(TextSizeDialogRun, TheRelativeBoxSavesNothingAndLeavesTheRedrawToItsCaller) {
  DialogWorld w;
  w.LoadMetricFont();
  PaintBackground(w);
  w.Script(Click(kRelativeOkX, kRelativeButtonY));
  EXPECT_DOUBLE_EQ(w.Relative(1.25), 1.25);
  EXPECT_FALSE(w.ui.box.fullRedrawRequested);
  EXPECT_EQ(w.Pixel(300, 100), 15);  // the waiting notice's white panel
  EXPECT_EQ(w.Pixel(10, 10), 0);     // outside the box nothing changed
}

RgbImage Crop(const RgbImage& image, int x, int y, int width, int height) {
  RgbImage out;
  out.width = width;
  out.height = height;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) out.pixels.push_back(image.At(x + col, y + row));
  }
  return out;
}

// The box while it waits, after a drag: taken by the script with the pointer outside the box.
RgbImage Shot(const std::filesystem::path& path, int x, int y, int width, int height) {
  RgbImage screen;
  EXPECT_EQ(ReadPng(path.string(), screen), kOk);
  std::filesystem::remove(path);
  if (screen.width == 0) return screen;
  return Crop(screen, x - 2, y - 10, width + 4, height + 12);
}

TEST(TextSizeDialogGolden, RelativeAndGlobalBoxes) {
  {
    DialogWorld w;
    const std::filesystem::path shot = w.dir / "relative.png";
    w.LoadSansFont();
    w.InstallDriver(2400);
    // Dragged from 1.00 to 1.60, with the GlobalTextFactor 0.6 as base.
    w.Script(Drag(150, 170, 160) + "move 620 470\nwait 1\nscreenshot " + shot.string() + "\n" +
             Click(kRelativeOkX, kRelativeButtonY));
    EXPECT_DOUBLE_EQ(w.Relative(1.0, 0.6), 1.6);
    testing::ExpectGolden(Shot(shot, 65, 36, 512, 256), "text_size_relative");
  }
  {
    DialogWorld w;
    const std::filesystem::path shot = w.dir / "global.png";
    w.LoadSansFont();
    w.printer.showInch = true;
    w.InstallDriver(2400);
    w.Script("move 620 470\nwait 1\nscreenshot " + shot.string() + "\n" + Click(165, 213));
    EXPECT_DOUBLE_EQ(w.Global(0.3), 0.3);
    testing::ExpectGolden(Shot(shot, 100, 100, 256, 128), "text_size_global");
  }
}

}  // namespace
}  // namespace zelm
