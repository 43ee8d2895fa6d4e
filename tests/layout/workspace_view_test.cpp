// The workspace view: the scroll rules as numbers, the printed size of the status line, the
// check of the active structogram and the two hint boxes.
#include "layout/workspace_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "layout/layout.h"
#include "model/heap.h"
#include "platform/platform.h"
#include "ui/area_table.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

// W × H of the 640 × 480 workspace.
constexpr int kW = 579;
constexpr int kH = 408;

TEST(ScrollPosition, StepsStopWhereTheStructogramEnds) {
  struct Case {
    int area;
    int clickKind;
    int w, h;
    int sx, sy;          // before
    int wantSx, wantSy;  // after
    bool changed;
  };
  const int quarter = kH / 4;
  const Case cases[] = {
      // Down by 200 with the left button, 50 otherwise; stops at h - H div 4 + 3.
      {kAreaScrollDownTop, kClickLeft, 100, 1000, 0, 0, 0, 200, true},
      {kAreaScrollDownBottom, kLongPressLeft, 100, 1000, 0, 0, 0, 200, true},
      {kAreaScrollDownTop, kClickRight, 100, 1000, 0, 0, 0, 50, true},
      {kAreaScrollDownTop, kLongPressBoth, 100, 1000, 0, 0, 0, 50, true},
      {kAreaScrollDownTop, kClickLeft, 100, 1000, 0, 800, 0, 1000 - quarter + 3, true},
      {kAreaScrollDownTop, kClickLeft, 100, 1000, 0, 1000 - quarter + 3, 0, 1000 - quarter + 3,
       false},
      // Up never below 0, and not at all from 0.
      {kAreaScrollUpTop, kClickLeft, 100, 1000, 0, 150, 0, 0, true},
      {kAreaScrollUpBottom, kClickRight, 100, 1000, 0, 150, 0, 100, true},
      {kAreaScrollUpTop, kClickLeft, 100, 1000, 0, 0, 0, 0, false},
      // Right by 400 or 100 until the right edge reaches the workspace's right edge.
      {kAreaScrollRightLeft, kClickLeft, 2000, 100, 0, 0, 400, 0, true},
      {kAreaScrollRightRight, kClickRight, 2000, 100, 0, 0, 100, 0, true},
      {kAreaScrollRightLeft, kClickLeft, 2000, 100, 1200, 0, 2000 - kW + 3, 0, true},
      {kAreaScrollLeftLeft, kClickLeft, 2000, 100, 300, 0, 0, 0, true},
      {kAreaScrollLeftRight, kDoubleClickRight, 2000, 100, 300, 0, 200, 0, true},
      // A structogram smaller than the workspace: nothing moves.
      {kAreaScrollDownTop, kClickLeft, 100, 100, 0, 0, 0, 0, false},
      {kAreaScrollRightLeft, kClickLeft, 100, 100, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    int sx = c.sx;
    int sy = c.sy;
    const bool changed = StepScrollPosition(sx, sy, {c.w, c.h, kW, kH}, c.area, c.clickKind);
    EXPECT_EQ(sx, c.wantSx) << "area " << c.area << " kind " << c.clickKind << " from " << c.sy;
    EXPECT_EQ(sy, c.wantSy) << "area " << c.area << " kind " << c.clickKind << " from " << c.sy;
    EXPECT_EQ(changed, c.changed) << "area " << c.area << " from " << c.sx << "," << c.sy;
  }
}

TEST(ScrollPosition, CornerJumpsAndClamping) {
  const ScrollExtent big{1000, 900, kW, kH};
  const ScrollExtent small{100, 100, kW, kH};
  struct Case {
    int area;
    ScrollExtent extent;
    int wantSx, wantSy;
  };
  const Case cases[] = {
      {kAreaCornerTopLeft, big, 0, 0},
      {kAreaCornerBottomRight, big, 1000 - kW + 3, 900 - kH + 3},
      {kAreaCornerTopRight, big, 1000 - kW + 3, 0},
      {kAreaCornerBottomLeft, big, 0, 900 - kH + 3},
      {kAreaCornerBottomRight, small, 0, 0},
  };
  for (const Case& c : cases) {
    int sx = 50;
    int sy = 60;
    JumpScrollPosition(sx, sy, c.extent, c.area);
    EXPECT_EQ(sx, c.wantSx) << c.area;
    EXPECT_EQ(sy, c.wantSy) << c.area;
  }
  // Beyond a structogram that became smaller, the position is repaired.
  int sx = 700;
  int sy = 40;
  ClampScrollPosition(sx, sy, {650, 300, kW, kH});
  EXPECT_EQ(sx, 650 - kW + 3);
  EXPECT_EQ(sy, 40);
  sx = 700;
  sy = 500;
  ClampScrollPosition(sx, sy, small);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
}

// A headless screen with the records and one empty structogram.
struct ViewWorld {
  ViewWorld()
      : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)),
        ui(*platform),
        struk{SystemHeap(), defaults},
        layout{system, printer, driver, text, defaults, ui.lastError},
        screen{ui, layout, system, printer, driver, stack, view} {
    ErrorCode code = kOk;
    CreateStack(struk, stack, code);
    LayoutActive(layout, stack, true);
  }
  std::unique_ptr<Platform> platform;
  Ui ui;
  SystemSettings system;
  PrinterSettings printer;
  PrinterDriver driver;
  DefaultTexts defaults;
  StrukContext struk;
  StructogramStack stack;
  VectorText text;
  LayoutContext layout;
  WorkspaceView view;
  ScreenContext screen;
};

TEST(WorkspaceStatus, DimensionsInCentimetresOrInchesWithTheArrowOfTheTurn) {
  ViewWorld world;
  StrukObject& root = *world.stack.active;
  root.record.boxWidthOut = 300;
  root.record.boxHeightOut = 150;
  EXPECT_EQ(DimensionsText(root, world.printer, world.driver), "??? x ???");

  world.driver.installed = true;
  world.driver.densityFullHorizontal = 300;
  world.driver.densityFullVertical = 300;
  world.printer.enlargement = 4.0;
  // 300 × 4 / 300 = 4 in wide, 2 in high.
  world.printer.showInch = true;
  EXPECT_EQ(DimensionsText(root, world.printer, world.driver), "4.00in \x1D 2.00in");
  world.printer.showInch = false;
  EXPECT_EQ(DimensionsText(root, world.printer, world.driver), "10.16cm \x1D 5.08cm");
  root.record.RootPart()->rotateName = true;
  EXPECT_EQ(DimensionsText(root, world.printer, world.driver), "5.08cm \x12 10.16cm");
}

TEST(WorkspaceView, RedrawAllNeedsTheActiveNameInTheStack) {
  ViewWorld world;
  world.stack.activeName = "GIBT_ES_NICHT";
  RedrawAll(world.screen);
  EXPECT_EQ(world.ui.lastError, kViewNoActiveStructogram);

  world.ui.lastError = kOk;
  world.stack.activeName = world.stack.active->record.RootPart()->name;
  RedrawAll(world.screen);
  EXPECT_EQ(world.ui.lastError, kOk);
  // The structogram's frame starts at the workspace's corner plus (2, 2).
  EXPECT_EQ(world.platform->graphics.RawPixel(57, 18), world.system.symbolFg);
}

TEST(WorkspaceHints, BoxOnlyWithExtraHelpBeepOnlyWithWarningTones) {
  struct Case {
    bool extraHelp;
    bool warningTones;
    bool unsupported;
    bool beeps;
  };
  // With extra help the box is answered by the Enter of the headless platform's ended script.
  const Case cases[] = {
      {true, true, false, true},    {true, false, true, false}, {false, true, false, true},
      {false, false, false, false}, {false, true, true, true},  {false, false, true, false},
  };
  for (const Case& c : cases) {
    ViewWorld world;
    world.ui.feedback.extraHelp = c.extraHelp;
    world.ui.feedback.warningTones = c.warningTones;
    world.view.redrawWorkspace = true;
    if (c.unsupported) {
      ShowUnsupported(world.screen, "Diese Operation wird leider");
    } else {
      ShowNoOperation(world.screen, "Mausklick L oder R");
    }
    EXPECT_FALSE(world.view.redrawWorkspace);
    EXPECT_EQ(world.platform->speaker.Recorded().empty(), !c.beeps);
  }
}

}  // namespace
}  // namespace zelm
