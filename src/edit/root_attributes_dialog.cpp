// The print-attributes dialog of a structogram (see root_attributes_dialog.h). The panel's
// pieces stand at fixed offsets from its corner; the value fields and icons are cleared in the
// message boxes' panel colour before each value is drawn.
#include "edit/root_attributes_dialog.h"

#include <algorithm>

#include "layout/workspace_view.h"
#include "platform/platform.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

using namespace root_dialog_texts;

constexpr int kPanelWidth = 280;
constexpr int kPanelHeight = 128;
constexpr int kGap = (kPanelWidth - 168) / 4;  // c: the spacing of the buttons
constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr int kLightRed = 12;
constexpr std::uint32_t kForever = 999999999;

// Roles in the message boxes' colour scheme.
constexpr int kSchemeFrame = 0;
constexpr int kSchemePanel = 1;
constexpr int kSchemeText = 2;

// Offsets of the rows from the panel's top: their areas, label lines and value fields.
constexpr int kRowAreaTop[] = {12, 52};
constexpr int kRowTextY[] = {24, 64};
constexpr int kRowAreaWidth = 248;
constexpr int kRowAreaHeight = 32;
constexpr int kValueX = 130;
constexpr int kValueWidth[] = {88, 56};
constexpr int kValueHeight[] = {8, 10};
constexpr int kIconX = 226;
constexpr int kIconSize = 32;

struct ButtonSpec {
  int outlineX;  // the inner outline's left edge from the panel's left
  int width;
  int labelX;
  const char* label;
  int colour;
};
constexpr ButtonSpec kButtons[] = {
    {2 * kGap + 54, 56, 2 * kGap + 76, "OK", kBlack},
    {3 * kGap + 110, 59, 3 * kGap + 112, "ABBRUCH", kBlack},
    {kGap - 2, 56, kGap, "Merken", kLightRed},
};

// --- Icons -----------------------------------------------------------------------------------

void Set(IconPlane& p, int x, int y) {
  if (x >= 0 && x < 32 && y >= 0 && y < 32) p[y] |= 1u << (31 - x);
}
void Outline(IconPlane& p, int x1, int y1, int x2, int y2) {
  for (int x = x1; x <= x2; ++x) {
    Set(p, x, y1);
    Set(p, x, y2);
  }
  for (int y = y1; y <= y2; ++y) {
    Set(p, x1, y);
    Set(p, x2, y);
  }
}
void Block(IconPlane& p, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(p, x, y);
}

// A sheet of paper with a dog-ear at its top right.
IconPlane Sheet() {
  IconPlane p{};
  for (int x = 5; x <= 21; ++x) Set(p, x, 1);
  for (int y = 1; y <= 30; ++y) Set(p, 5, y);
  for (int x = 5; x <= 26; ++x) Set(p, x, 30);
  for (int y = 6; y <= 30; ++y) Set(p, 26, y);
  for (int i = 0; i <= 5; ++i) Set(p, 21 + i, 1 + i);
  for (int y = 1; y <= 6; ++y) Set(p, 21, y);
  for (int x = 21; x <= 26; ++x) Set(p, x, 6);
  return p;
}

// The sheet with a structogram on it: boxes stacked downward when upright, side by side (the
// structogram turned by 90 degrees) otherwise.
IconPlane StructogramSheet(bool turned) {
  IconPlane p = Sheet();
  Outline(p, 9, 9, 22, 26);
  if (turned) {
    for (int y = 9; y <= 26; ++y) {
      Set(p, 14, y);
      Set(p, 18, y);
    }
    Block(p, 10, 10, 11, 25);
  } else {
    for (int x = 9; x <= 22; ++x) {
      Set(p, x, 14);
      Set(p, x, 20);
    }
    Block(p, 10, 10, 21, 11);
  }
  return p;
}

// An arrow along row 16 from x1 to its tip at x2, with a head of two rows on either side.
void Arrow(IconPlane& p, int x1, int x2) {
  const int step = x2 > x1 ? -1 : 1;
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Set(p, x, 16);
  for (int k = 1; k <= 2; ++k) {
    Set(p, x2 + k * step, 16 - k);
    Set(p, x2 + k * step, 16 + k);
  }
}

// The sheet with a structogram block in its middle, pushed there from both sides, or at its
// left margin, pushed there from the right.
IconPlane PlacedSheet(bool centred) {
  IconPlane p = Sheet();
  if (centred) {
    Block(p, 12, 10, 19, 22);
    Arrow(p, 7, 10);
    Arrow(p, 24, 21);
  } else {
    Block(p, 7, 10, 14, 22);
    Arrow(p, 24, 17);
  }
  return p;
}

Icon MakeIcon(IconPlane plane) {
  Icon icon;
  icon.plane = plane;
  return icon;
}

// --- Drawing ---------------------------------------------------------------------------------

void Label(Ui& ui, int x, int y, std::string_view text, int colour) {
  SetDrawColor(ui, colour);
  SetTextBackground(ui, kTransparent);
  DrawCharText(ui, x, y, text);
}

void DrawPanel(Ui& ui, int x, int y, std::string_view title) {
  const BoxColourScheme& s = BoxColours(ui);
  SetDrawColor(ui, kWhite);
  FillRect(ui, x, y, kPanelWidth, kPanelHeight);
  DrawFrame(ui, x, y, kPanelWidth, kPanelHeight, title, 5, s[kSchemeFrame], kWhite);
  for (const ButtonSpec& b : kButtons) {
    SetDrawColor(ui, b.colour);
    DrawRect(ui, x + b.outlineX, y + 98, b.width, 11);
    DrawRect(ui, x + b.outlineX - 1, y + 97, b.width + 2, 13);
    Label(ui, x + b.labelX, y + 100, b.label, b.colour);
  }
  Label(ui, x + 10, y + kRowTextY[0], kPrintKind, s[kSchemeText]);
  Label(ui, x + 10, y + kRowTextY[1], kOrientation, s[kSchemeText]);
}

void DrawRow(Ui& ui, int x, int y, int row, bool on) {
  const BoxColourScheme& s = BoxColours(ui);
  const int valueX = x + kValueX;
  const int valueY = y + kRowTextY[row];
  const int iconX = x + kIconX;
  const int iconY = y + kRowAreaTop[row];
  SetDrawColor(ui, s[kSchemePanel]);
  FillRect(ui, valueX, valueY, kValueWidth[row], kValueHeight[row]);
  FillRect(ui, iconX, iconY, kIconSize, kIconSize);
  const char* text = row == 0 ? (on ? kCentred : kLeftAligned) : (on ? kTurned : kNormal);
  Label(ui, valueX, valueY, text, s[kSchemeText]);
  const PrintAttributeIcon icon =
      row == 0 ? (on ? PrintAttributeIcon::kCentred : PrintAttributeIcon::kLeftAligned)
               : (on ? PrintAttributeIcon::kTurned : PrintAttributeIcon::kNormal);
  DrawIcon(ui, iconX, iconY, GetPrintAttributeIcon(icon), s[kSchemeText], s[kSchemePanel]);
}

// The printed size as it would be with the orientation being chosen: the status line reads the
// ROOT's flag, which keeps its own value until the dialog ends.
void ShowWorkingDimensions(EditContext& ctx, RootFields& fields, bool turned) {
  const bool own = fields.rotateName;
  fields.rotateName = turned;
  ShowDimensions(ctx.screen);
  fields.rotateName = own;
}

void WaitButtonsUp(Ui& ui) {
  while (ButtonDown(ui, kButtonLeft | kButtonRight | kButtonMiddle)) ui.platform.Idle();
}

}  // namespace

AreaTable RootDialogAreas(int x, int y) {
  AreaTable table;
  for (int i = 0; i < 3; ++i) {
    const ButtonSpec& b = kButtons[i];
    SetArea(table, kRootDialogOk + i, x + b.outlineX - 1, y + 97, 60, 14);
  }
  SetArea(table, kRootDialogPrintKind, x + 10, y + kRowAreaTop[0], kRowAreaWidth, kRowAreaHeight);
  SetArea(table, kRootDialogOrientation, x + 10, y + kRowAreaTop[1], kRowAreaWidth, kRowAreaHeight);
  EndAreaTable(table, kRootDialogOrientation + 1);
  return table;
}

const Icon& GetPrintAttributeIcon(PrintAttributeIcon icon) {
  static const Icon kIcons[] = {
      MakeIcon(PlacedSheet(true)),
      MakeIcon(PlacedSheet(false)),
      MakeIcon(StructogramSheet(true)),
      MakeIcon(StructogramSheet(false)),
  };
  return kIcons[static_cast<int>(icon)];
}

RootDialogEnd RootAttributesDialog(EditContext& ctx, int x, int y, std::string_view title,
                                   const std::function<ErrorCode()>& saveConfiguration) {
  Ui& ui = ctx.ui;
  StrukObject* root = ctx.stack().active;
  RootFields* fields = root != nullptr ? root->record.RootPart() : nullptr;
  if (fields == nullptr) return RootDialogEnd::kCancel;
  const bool rootCentred = fields->centerName;
  const bool rootTurned = fields->rotateName;
  DrawState& working = ctx.view().draw;

  const bool wasVisible = ui.pointer.visible;
  HidePointer(ui);
  const ScreenGeometry& g = ctx.view().geometry;
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  DrawPanel(ui, x, y, title);
  const AreaTable table = RootDialogAreas(x, y);

  bool drawCentre = true;
  bool drawTurn = true;
  RootDialogEnd end = RootDialogEnd::kCancel;
  for (bool done = false; !done;) {
    HidePointer(ui);
    if (drawTurn) ShowWorkingDimensions(ctx, *fields, working.turned);
    if (drawCentre) DrawRow(ui, x, y, 0, working.centred);
    if (drawTurn) DrawRow(ui, x, y, 1, working.turned);
    drawCentre = drawTurn = false;
    ShowPointer(ui);
    WaitButtonsUp(ui);
    // Keys and time-outs are ignored: only "OK" and "ABBRUCH" end the dialog.
    switch (WaitLeftPress(ui, table, kForever)) {
      case kRootDialogOk:
        end = RootDialogEnd::kOk;
        done = true;
        break;
      case kRootDialogCancel:
        done = true;
        break;
      case kRootDialogPrintKind:
        working.centred = !working.centred;
        drawCentre = true;
        break;
      case kRootDialogOrientation:
        working.turned = !working.turned;
        drawTurn = true;
        break;
      case kRootDialogRemember: {
        DefaultTexts& defaults = ctx.defaults();
        defaults.centerNameDefault = working.centred;
        defaults.rotateNameDefault = working.turned;
        if (MessageBox(ui, 2, kSaveDefaults, 1, kYesCancel) == 1) {
          if (saveConfiguration) {
            saveConfiguration();
          } else {
            MessageBox(ui, 6, kDefaultsNotSaved, 1, kOkButton);
          }
        }
        // A box that could not save the screen under it leaves a hole in the panel.
        HidePointer(ui);
        DrawPanel(ui, x, y, title);
        drawCentre = drawTurn = true;
        break;
      }
      default:
        break;
    }
  }

  if (end == RootDialogEnd::kOk) {
    fields->centerName = working.centred;
    fields->rotateName = working.turned;
  } else {
    fields->centerName = rootCentred;
    fields->rotateName = rootTurned;
  }
  WaitButtonsUp(ui);
  if (!wasVisible) HidePointer(ui);
  return end;
}

}  // namespace zelm
