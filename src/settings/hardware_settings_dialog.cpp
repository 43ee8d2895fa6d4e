// The hardware settings dialog (see hardware_settings_dialog.h). Positions are offsets from the
// workspace's top-left corner; after an action only the changed field is drawn again.
#include "settings/hardware_settings_dialog.h"

#include <array>
#include <string>

#include "layout/workspace_view.h"
#include "platform/platform.h"
#include "settings/config_files.h"
#include "settings/settings_context.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

using namespace hardware_dialog_texts;

constexpr int kGx = 28;  // the mouse group's left edge
constexpr int kSoundX = 320;
constexpr int kSwitchX = kSoundX + 212;
constexpr int kFieldX[2] = {kGx + 148, kGx + 212};  // X or t1, Y or t2
constexpr int kSensitivityY = 60;
constexpr int kTimeY = 104;
constexpr int kDiagramX = kGx + 80;
constexpr int kDiagramStep = 56;
constexpr int kSwitchRowY[4] = {44, 67, 91, 115};

// Indexed directly by area number. Entry 0 and the help entry stay empty, since areas start at 1
// and the help button lies on the editor screen; HardwareDialogArea handles both.
constexpr std::array<DialogRect, kHwAreaCount + 1> MakeRects() {
  std::array<DialogRect, kHwAreaCount + 1> r{};
  for (int field = 0; field < 4; ++field) {
    const int x = kFieldX[field % 2];
    const int y = field < 2 ? kSensitivityY : kTimeY;
    // Relies on the enum listing up before down for X, Y, t1 and t2. Field 2 (t1) fills areas 5
    // and 6: x is 28 + 148 = 176, so up lies at 210 and down at 198, where DrawNumber paints the
    // arrows.
    r[kHwXUp + 2 * field] = {x + 34, y, 10, 14};
    r[kHwXDown + 2 * field] = {x + 22, y, 10, 14};
  }
  // The clickable row spans label and switch together: 232 pixels from kSoundX + 8 end exactly
  // where the 28 pixel switch at kSoundX + 212 ends.
  for (int i = 0; i < 4; ++i) r[kHwErrorBeep + i] = {kSoundX + 8, kSwitchRowY[i], 232, 20};
  r[kHwMonoBoxColours] = {kSoundX + 8, 176, 232, 22};
  r[kHwBack] = {470, 215, 100, 20};
  return r;
}
constexpr std::array<DialogRect, kHwAreaCount + 1> kRects = MakeRects();

// The order must match SwitchValue, kSwitchRowY and the areas from kHwErrorBeep on, because one
// index serves all four. The escapes are the umlauts of the DOS character set.
constexpr const char* kSwitchLines[4][2] = {
    {"Fehlerpieps", ""},
    {"Warnt\x94"
     "ne bei Fehlbe-",
     "dienung oder Warnung"},
    {"Maus nicht in einem", "sensiblen Bereich"},
    {"Melodie nach fertiger,",
     "l\x84"
     "ngerer Arbeit"},
};

class Dialog {
 public:
  // The workspace corner and the area table are worked out once, so the geometry must not change
  // while the dialog runs. The context and the screen are held by reference and must outlive it.
  Dialog(SettingsContext& ctx, ScreenContext& screen)
      : ctx_(ctx),
        ui_(ctx.ui),
        h_(ctx.hardware),
        g_(screen.view.geometry),
        p_(DialogPaletteFor(ctx.monochromeScreen)),
        x0_(g_.WorkspaceX()),
        y0_(g_.WorkspaceY()) {
    for (int area = 1; area <= kHwAreaCount; ++area) {
      const DialogRect r = HardwareDialogArea(area, g_.maxX, g_.maxY);
      SetArea(table_, area, r.x, r.y, r.width, r.height);
    }
    // The end mark goes into the slot after the last area, 16 for 15 areas.
    EndAreaTable(table_, kHwAreaCount + 1);
  }

  void Run() {
    DrawAll();
    for (;;) {
      ShowPointer(ui_);
      const int action = WaitDialogAction(ui_, table_);
      HidePointer(ui_);
      // Leaving has no cancel variant: Act writes straight into the settings, so Esc keeps the
      // changes just as Enter does.
      if (action == kHwBack || action == kEventEnter || action == -27) return;
      if (action == kHwHelp) {
        if (ctx_.hooks.showHelp) {
          ctx_.hooks.showHelp(kHelpTopic);
          // Help may have painted over the workspace, so everything is drawn again; ordinary
          // actions redraw just their own field.
          DrawAll();
        }
        continue;
      }
      if (action > 0) Act(action);
    }
  }

 private:
  int X(int dx) const { return x0_ + dx; }
  int Y(int dy) const { return y0_ + dy; }

  // Returns a reference into the live hardware settings, so an assignment in Act changes the
  // setting itself. Fields 0 to 3 follow the order of the arrow areas; any other number would end
  // up at pressTime.
  std::uint8_t& FieldValue(int field) {
    switch (field) {
      case 0:
        return h_.mouseSensitivityX;
      case 1:
        return h_.mouseSensitivityY;
      case 2:
        return h_.clickTime;
      default:
        return h_.pressTime;
    }
  }

  bool& SwitchValue(int i) {
    switch (i) {
      case 0:
        return h_.errorBeep;
      case 1:
        return h_.warningTones;
      case 2:
        return h_.outsideBeep;
      default:
        return h_.finishMelody;
    }
  }

  // The panel must come first because it fills the whole workspace. The fields then read the
  // current settings, so this also serves to restore the dialog after help.
  void DrawAll() {
    HidePointer(ui_);
    DrawDialogPanel(ui_, g_, p_, kTitle);
    DrawGroup(ui_, p_, X(kGx), Y(30), 270, 200, "Mauseinstellungen");
    DrawGroup(ui_, p_, X(kSoundX), Y(30), 250, 124, "Sound");
    DrawGroup(ui_, p_, X(kSoundX), Y(166), 250, 40, "Extras");
    // Takes workspace offsets and adds the corner itself; the Draw methods for single fields do
    // the same, so callers never pass them screen positions.
    const auto label = [this](int x, int y, std::string_view text) {
      DrawLabel(ui_, X(x), Y(y), text, p_.text);
    };
    label(kGx + 142, 44, "  X       Y");
    label(kGx + 8, 54, "Empfindlichkeit");
    label(kGx + 8, 64, "in 1/100 Zoll");
    label(kGx + 8, 74, "pro 8 Pixel.....");
    label(kGx + 142, 92, "  t1      t2");
    label(kGx + 8, 106, "Tastenreaktion");
    label(kGx + 8, 116, "in 1/18 Sekunden");
    for (int field = 0; field < 4; ++field) DrawNumber(field);
    DrawDiagram();
    label(kGx + 8, 206, "Typ wird erkannt, wenn Aktion");
    label(kGx + 8, 216, "k\x81rzer dauert als jeweiliges tx");
    for (int i = 0; i < 4; ++i) {
      label(kSoundX + 8, kSwitchRowY[i] + 2, kSwitchLines[i][0]);
      label(kSoundX + 8, kSwitchRowY[i] + 12, kSwitchLines[i][1]);
      DrawSwitchField(i);
    }
    label(kSoundX + 8, 178, "Monochrom-Farben");
    label(kSoundX + 8, 188, "f\x81r Boxen sind");
    DrawMonoField();
    const DialogRect back = kRects[kHwBack];
    // The label is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the c would become part of it.
    DrawDialogButton(ui_, p_, X(back.x), Y(back.y), back.width, back.height,
                     "Zur\x81"
                     "ck");
  }

  // The value in its swatch, then the down and the up arrow.
  void DrawNumber(int field) {
    const int x = X(kFieldX[field % 2]);
    const int y = Y(field < 2 ? kSensitivityY : kTimeY);
    const int value = FieldValue(field);
    // Sensitivities are shown as one hexadecimal digit, 11 as B, so that values up to 15 fit the
    // narrow swatch. The times go up to 7 and need one decimal digit.
    const std::string text =
        field < 2 ? std::string(1, "0123456789ABCDEF"[value & 15]) : std::to_string(value);
    // The 44 pixels cover the 20 pixel swatch and both arrows, the last one ending at x + 43.
    // Clearing them removes the old digit before the new one is drawn.
    ClearField(ui_, p_, x, y, 44, 14);
    SetDrawColor(ui_, p_.buttonFace);
    FillRect(ui_, x, y, 20, 14);
    SetDrawColor(ui_, p_.text);
    DrawRect(ui_, x, y, 20, 14);
    DrawLabel(ui_, x + 6, y + 3, text, p_.text);
    DrawArrow(ui_, x + 22, y + 1, false, p_.text);
    DrawArrow(ui_, x + 34, y + 1, true, p_.text);
  }

  void Dotted(int x1, int x2, int y) {
    for (int x = x1; x <= x2; x += 2) ui_.platform.graphics.PutPixel(x, y, p_.text);
  }
  void Solid(int x1, int x2, int y) {
    SetDrawColor(ui_, p_.text);
    // Both ends belong to the line, so the length is one more than the difference.
    HLine(ui_, x1, y, x2 - x1 + 1);
  }

  // The three click kinds against the thresholds: the button held (solid) and released
  // (dotted).
  void DrawDiagram() {
    DrawLabel(ui_, X(kGx + 8), Y(138), "         <-t1-> <-t2-> <-t1-> ", p_.text);
    // Four dotted verticals 56 pixels apart bound the three columns t1, t2 and t1. The picture is
    // fixed and does not follow the values set above.
    for (int i = 0; i < 4; ++i) {
      const int x = X(kDiagramX + kDiagramStep * i);
      for (int y = Y(148); y <= Y(196); y += 2) ui_.platform.graphics.PutPixel(x, y, p_.text);
    }
    const int left = X(kDiagramX);
    const int right = X(kDiagramX + 3 * kDiagramStep);
    DrawLabel(ui_, X(kGx + 8), Y(152), "Klick", p_.text);
    // The click is released at 40, before the first threshold at 56.
    Solid(left, left + 40, Y(156));
    Dotted(left + 42, right, Y(156));
    DrawLabel(ui_, X(kGx + 8), Y(168), "Press", p_.text);
    // The press is held until 80, beyond the first threshold at 56 but short of the second at 112.
    Solid(left, left + 80, Y(172));
    Dotted(left + 82, right, Y(172));
    DrawLabel(ui_, X(kGx + 8), Y(184), "DKlick", p_.text);
    // The double click is released at 30 and pressed again at 72, before the second threshold at
    // 112; the second press ends at 100.
    Solid(left, left + 30, Y(188));
    Dotted(left + 32, left + 70, Y(188));
    Solid(left + 72, left + 100, Y(188));
    Dotted(left + 102, right, Y(188));
  }

  void DrawSwitchField(int i) {
    DrawSwitch(ui_, p_, X(kSwitchX), Y(kSwitchRowY[i] + 4), SwitchValue(i));
  }

  // The width of 24 pixels is just enough for the three letters of EIN or AUS.
  void DrawMonoField() { DrawValue(ui_, p_, X(kSwitchX), Y(183), 24, OnOff(h_.monoBoxColours)); }

  void Act(int area) {
    if (area >= kHwXUp && area <= kHwT2Down) {
      // Two areas belong to each field, up first. Area 6 (t1 down) gives (6 - 1) / 2 = field 2,
      // and the remainder 1 means down.
      const int field = (area - kHwXUp) / 2;
      const bool up = (area - kHwXUp) % 2 == 0;
      const bool sensitivity = field < 2;
      std::uint8_t& value = FieldValue(field);
      // Both ranges start at 1 and wrap: sensitivity 15 goes up to 1, and time 1 goes down to 7.
      value = static_cast<std::uint8_t>(CycleValue(value, 1, sensitivity ? 15 : 7, up));
      // The sensitivity needs its own call because ApplyUiSettings does not pass it on.
      if (sensitivity) SetSensitivity(ui_, h_.mouseSensitivityX, h_.mouseSensitivityY);
      DrawNumber(field);
    } else if (area >= kHwErrorBeep && area <= kHwFinishMelody) {
      bool& value = SwitchValue(area - kHwErrorBeep);
      value = !value;
      DrawSwitchField(area - kHwErrorBeep);
    } else if (area == kHwMonoBoxColours) {
      h_.monoBoxColours = !h_.monoBoxColours;
      DrawMonoField();
    }
    // Runs after every action, so new click times already apply to the next wait and a new beep
    // switch to the next miss.
    ApplyUiSettings(ui_, ctx_.system, h_);
  }

  SettingsContext& ctx_;
  Ui& ui_;
  HardwareSettings& h_;
  // Must stay declared before x0_ and y0_: members are initialised in declaration order, and those
  // two are computed from it.
  const ScreenGeometry& g_;
  DialogPalette p_;
  int x0_;
  int y0_;
  AreaTable table_;
};

}  // namespace

int CycleValue(int value, int min, int max, bool up) {
  // Stepping past an end wraps to the other one. With 1 to 7, 7 goes up to 1 and 1 goes down to 7;
  // a value of 0 also goes up to 1 and down to 7.
  if (up) return value >= max ? min : value + 1;
  return value <= min ? max : value - 1;
}

DialogRect HardwareDialogArea(int area, int maxX, int maxY) {
  // Help is tested first: its number lies above kHwBack, and its rectangle comes from the editor
  // screen without the workspace offset.
  if (area == kHwHelp) return EditorScreenAreaRect(kAreaHelp, maxX, maxY);
  // Keeps the table index in range; an unknown area yields an empty rectangle at 0, 0.
  if (area < 1 || area > kHwBack) return {};
  return InWorkspace(kRects[area], maxX, maxY);
}

// Does not save the settings or restore the workspace on return; both are left to the caller.
void HardwareSettingsDialog(SettingsContext& ctx, ScreenContext& screen) {
  Dialog dialog(ctx, screen);
  dialog.Run();
}

}  // namespace zelm
