// The system settings dialog (see system_settings_dialog.h). Every control has one area and one
// field; after an action only the field of that control is drawn again. The dialog's positions
// are offsets from the workspace's top-left corner.
#include "settings/system_settings_dialog.h"

#include <array>
#include <cstdio>
#include <string>

#include "files/file_list.h"
#include "files/file_selector.h"
#include "layout/layout.h"
#include "layout/text_size_dialog.h"
#include "layout/vector_font.h"
#include "layout/vector_text.h"
#include "layout/workspace_view.h"
#include "platform/files.h"
#include "settings/config_codec.h"
#include "settings/config_files.h"
#include "settings/dialog_kit.h"
#include "settings/hardware_settings_dialog.h"
#include "settings/settings_context.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui/text_helpers.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

using namespace system_dialog_texts;

constexpr int kColourRows = 6;
constexpr int kRowTop = 46;
constexpr int kRowStep = 16;
constexpr int kLabelX = 28;
// A field is 44 wide: an arrow of 10, a colour box of 20 that starts at offset 12, and an arrow at
// offset 34. The foreground field thus runs from 158 to 202 and the background field from 222 to
// 266, so the two do not touch.
constexpr int kFieldX[2] = {kLabelX + 130, kLabelX + 194};  // foreground, background
constexpr int kPaletteY = 144;
constexpr int kRightX = 308;
constexpr int kSwitchValueX = 508;
constexpr int kValueX = 484;

// The order of the rows must match the cases of ColourOf, since both are indexed by the same row
// number. The last literal is split because a hex escape takes in every hex digit that follows,
// and the "c" of "che" would become part of \x84.
constexpr const char* kRowLabels[kColourRows] = {
    "Sinnbilder......",
    "Steuer-Symbole..",
    "Rahmen..........",
    "Arbeitsbereich..",
    "Editor..........",
    "Oberfl\x84"
    "che......",
};
// Indexed by AlignmentIndex: bit 0 means centred horizontally, bit 1 centred vertically.
constexpr const char* kAlignmentNames[4] = {"Text links oben", "Horizontal zentriert",
                                            "Vertikal zentriert", "Text zentriert"};

// Each area's rectangle relative to the workspace corner (the control bar's buttons apart).
constexpr std::array<DialogRect, kSysAreaCount + 1> MakeRects() {
  // Entry 0 and the entries of the load, save and help buttons stay empty. Area numbers start at
  // 1, and SystemDialogArea takes the three buttons from the editor screen instead.
  std::array<DialogRect, kSysAreaCount + 1> r{};
  for (int row = 0; row < kColourRows; ++row) {
    const int y = kRowTop + kRowStep * row - 2;
    for (int side = 0; side < 2; ++side) {
      // Only the two arrows of a colour field are clickable, not the colour box between them. The
      // offsets 0 and 34 must stay equal to the arrow positions in DrawColourField.
      r[SystemColourArea(row, side == 1, false)] = {kFieldX[side], y, 10, 12};
      r[SystemColourArea(row, side == 1, true)] = {kFieldX[side] + 34, y, 10, 12};
    }
  }
  r[kSysAlignment] = {kLabelX, 178, 240, 16};
  r[kSysFrames] = {kLabelX, 198, 240, 16};
  r[kSysObjectAligned] = {kLabelX, 218, 240, 16};
  r[kSysFont] = {kRightX, 30, 240, 14};
  r[kSysGlobalSize] = {kRightX, 44, 240, 14};
  r[kSysPrintImage] = {kRightX, 58, 240, 14};
  r[kSysExtraHelp] = {kRightX, 94, 240, 14};
  r[kSysBinConfirm] = {kRightX, 108, 240, 14};
  // This area is 24 high because its label takes two lines, at 126 and 136. It ends at 146,
  // exactly where the next area begins.
  r[kSysPrintAllConfirm] = {kRightX, 122, 240, 24};
  r[kSysClipboardConfirm] = {kRightX, 146, 240, 14};
  r[kSysHardware] = {kRightX, 164, 240, 20};
  r[kSysTabWidth] = {kRightX, 210, 240, 14};
  r[kSysMouseSteering] = {kRightX, 224, 240, 14};
  r[kSysOk] = {300, 250, 100, 20};
  r[kSysCancel] = {455, 250, 100, 20};
  return r;
}
constexpr std::array<DialogRect, kSysAreaCount + 1> kRects = MakeRects();

// Returns a pointer into the record, so that drawing and stepping a colour share one mapping from
// row to field. Row 5 and anything outside 0..4 fall to the surface colours. The pointer lives
// only as long as the record.
std::uint8_t* ColourOf(SystemSettings& s, int row, bool background) {
  switch (row) {
    case 0:
      return background ? &s.symbolBg : &s.symbolFg;
    case 1:
      return background ? &s.controlBg : &s.controlFg;
    case 2:
      return background ? &s.frameBg : &s.frameFg;
    case 3:
      return background ? &s.workspaceBg : &s.workspaceFg;
    case 4:
      return background ? &s.editorBg : &s.editorFg;
    default:
      return background ? &s.surfaceBg : &s.surfaceFg;
  }
}

// Packs the two centring flags into 0..3. Act unpacks the same bits after adding one, so the bit
// values here and the masks there must change together.
int AlignmentIndex(const SystemSettings& s) {
  return (s.centreHorizontally ? 1 : 0) + (s.centreVertically ? 2 : 0);
}

// Always gives two decimals, so 0.3 is shown as "0.30". A number too long for the buffer is cut
// off rather than written past its end.
std::string TwoDecimals(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", x);
  return buffer;
}

// Runs the dialog directly on the live settings record: each action changes ctx.system at once and
// start_ holds the values to go back to. One object serves one run, because the copy for the
// cancel path is taken in the constructor.
class Dialog {
 public:
  Dialog(SettingsContext& ctx, ScreenContext& screen)
      : ctx_(ctx),
        screen_(screen),
        ui_(ctx.ui),
        s_(ctx.system),
        g_(screen.view.geometry),
        p_(DialogPaletteFor(ctx.monochromeScreen)),
        x0_(g_.WorkspaceX()),
        y0_(g_.WorkspaceY()),
        start_(ctx.system),
        startFontsDir_(ctx.fontsDir) {
    // SystemDialogArea turns the offsets of kRects into screen rectangles, so the table holds
    // absolute positions. It is filled once and stays valid while the dialog runs, as nothing here
    // changes the geometry.
    for (int area = 1; area <= kSysCancel; ++area) {
      const DialogRect r = SystemDialogArea(area, g_.maxX, g_.maxY);
      SetArea(table_, area, r.x, r.y, r.width, r.height);
    }
    for (int area = kSysLoad; area <= kSysHelp; ++area) {
      const DialogRect r = SystemDialogArea(area, g_.maxX, g_.maxY);
      SetArea(table_, area, r.x, r.y, r.width, r.height);
    }
    EndAreaTable(table_, kSysAreaCount + 1);
  }

  void Run() {
    DrawAll();
    // Act handles every area that does not end the dialog. The result only decides whether the
    // changes already made in the record are put into effect or taken back.
    if (RunDialogActions(ui_, table_, kSysOk, kSysCancel, [this](int area) { Act(area); })) {
      FinishOk();
    } else {
      FinishCancel();
    }
  }

 private:
  int X(int dx) const { return x0_ + dx; }
  int Y(int dy) const { return y0_ + dy; }

  // A refused input: the double beep when the error beep is on.
  void RefuseBeep() {
    if (ctx_.hardware.errorBeep) DoubleBeep(ui_);
  }

  // --- Drawing ---------------------------------------------------------------------------------

  void DrawAll() {
    HidePointer(ui_);
    DrawDialogPanel(ui_, g_, p_, kTitle);
    DrawGroup(ui_, p_, X(20), Y(20), 255, 135, "Farben");
    DrawGroup(ui_, p_, X(20), Y(170), 255, 70, "Darstellung");
    DrawGroup(ui_, p_, X(300), Y(20), 255, 55, "Zeichensatz");
    DrawGroup(ui_, p_, X(300), Y(84), 255, 107, "Extras");
    DrawGroup(ui_, p_, X(300), Y(202), 255, 38, "Editor");
    DrawLabel(ui_, X(kFieldX[0]), Y(30), "Vorne", p_.text);
    DrawLabel(ui_, X(kFieldX[1]), Y(30), "Hinten", p_.text);
    for (int row = 0; row < kColourRows; ++row) {
      DrawLabel(ui_, X(kLabelX), Y(kRowTop + kRowStep * row), kRowLabels[row], p_.text);
      DrawColourField(row, false);
      DrawColourField(row, true);
    }
    // The strip shows the 16 colours in the order in which the arrows step through them. With 14
    // per box the last one starts at 28 + 210 = 238 and ends at 250, inside the group. A
    // monochrome screen offers only two values, so the strip is left out.
    if (!ctx_.monochromeScreen) {
      for (int c = 0; c < 16; ++c) {
        SetDrawColor(ui_, c);
        FillRect(ui_, X(kLabelX + 14 * c), Y(kPaletteY), 12, 8);
        SetDrawColor(ui_, p_.text);
        DrawRect(ui_, X(kLabelX + 14 * c), Y(kPaletteY), 12, 8);
      }
    }
    DrawLabel(ui_, X(kLabelX), Y(202),
              "Rahmenst\x84"
              "rke:",
              p_.text);
    DrawLabel(ui_, X(kLabelX), Y(222), "Text", p_.text);
    DrawLabel(ui_, X(kRightX), Y(34), "Aktueller Font:", p_.text);
    DrawLabel(ui_, X(kRightX), Y(48),
              "Globale Zeichengr\x94\xE1"
              "e:",
              p_.text);
    DrawLabel(ui_, X(kRightX), Y(62), "Druckbild ist", p_.text);
    DrawLabel(ui_, X(kRightX), Y(98), "Extra-Hilfe ist", p_.text);
    DrawLabel(ui_, X(kRightX), Y(112),
              "M\x81"
              "lleimer-R\x81"
              "ckfrage ist",
              p_.text);
    DrawLabel(ui_, X(kRightX), Y(126),
              "R\x81"
              "ckfrage bei Ausdruck",
              p_.text);
    DrawLabel(ui_, X(kRightX), Y(136), "aller Struktogramme ist", p_.text);
    DrawLabel(ui_, X(kRightX), Y(150),
              "Klemmbrett-R\x81"
              "ckfrage ist",
              p_.text);
    // Buttons take their position from kRects, so the drawn button and the clickable area cannot
    // drift apart.
    const DialogRect hw = kRects[kSysHardware];
    DrawDialogButton(ui_, p_, X(hw.x), Y(hw.y), hw.width, hw.height,
                     "Hardware-Einstellungen \xAF\xAF");
    DrawLabel(ui_, X(kRightX), Y(214), "Tab-Weite Editor :", p_.text);
    DrawLabel(ui_, X(kRightX), Y(228), "Maussteuerung ist:", p_.text);
    for (int area : {kSysOk, kSysCancel}) {
      const DialogRect r = kRects[area];
      DrawDialogButton(ui_, p_, X(r.x), Y(r.y), r.width, r.height,
                       area == kSysOk ? "OK" : "ABBRUCH");
    }
    // The loop also passes areas without a value, such as the hardware button; DrawField ignores
    // those.
    for (int area = kSysAlignment; area <= kSysMouseSteering; ++area) DrawField(area);
  }

  // Clears the full 44 by 12 field first, which covers both arrows and the box. The outline is in
  // the text colour, so that a box with the same colour as the panel can still be seen.
  void DrawColourField(int row, bool background) {
    const int x = X(kFieldX[background ? 1 : 0]);
    const int y = Y(kRowTop + kRowStep * row - 2);
    ClearField(ui_, p_, x, y, 44, 12);
    DrawArrow(ui_, x, y, true, p_.text);
    SetDrawColor(ui_, *ColourOf(s_, row, background));
    FillRect(ui_, x + 12, y, 20, 12);
    SetDrawColor(ui_, p_.text);
    DrawRect(ui_, x + 12, y, 20, 12);
    DrawArrow(ui_, x + 34, y, false, p_.text);
  }

  // The small pictures, 24 × 14: a box with a text bar placed as the setting says.
  void DrawAlignmentPicture(int x, int y) {
    ClearField(ui_, p_, x, y, 24, 14);
    SetDrawColor(ui_, p_.text);
    DrawRect(ui_, x, y, 24, 14);
    // The bar is 8 by 2 in a box of 24 by 14, so centring puts it at (24 - 8) / 2 = 8 and (14 - 2)
    // / 2 = 6. Otherwise it keeps a distance of 2 from the edge.
    const int bx = s_.centreHorizontally ? x + 8 : x + 2;
    const int by = s_.centreVertically ? y + 6 : y + 2;
    FillRect(ui_, bx, by, 8, 2);
  }

  void DrawHeaderPicture(int x, int y) {
    ClearField(ui_, p_, x, y, 24, 14);
    SetDrawColor(ui_, p_.text);
    DrawRect(ui_, x, y, 24, 14);
    // The inner box shares its right and bottom edges with the outer one (6 + 18 = 24, 6 + 8 =
    // 14). The bar then starts 2 inside the outer box or, at offset 8, 2 inside the inner one.
    DrawRect(ui_, x + 6, y + 6, 18, 8);
    FillRect(ui_, s_.objectAligned ? x + 2 : x + 8, y + 2, 10, 2);
  }

  // Redraws only the value of a control; its label was painted by DrawAll and must not lie inside
  // the cleared field. An area without a value draws nothing.
  void DrawField(int area) {
    switch (area) {
      case kSysAlignment:
        DrawValue(ui_, p_, X(kLabelX), Y(182), 200, kAlignmentNames[AlignmentIndex(s_)]);
        DrawAlignmentPicture(X(244), Y(179));
        break;
      case kSysFrames:
        DrawValue(ui_, p_, X(140), Y(202), 32,
                  s_.thickFrames ? "Dick"
                                 : "D\x81"
                                   "nn");
        // The cleared strip covers 203 to 206 and so the thickest bar, 204 to 206. Without it two
        // lines of the thick bar would remain after a change to thin.
        ClearField(ui_, p_, X(184), Y(203), 76, 4);
        SetDrawColor(ui_, p_.text);
        FillRect(ui_, X(184), Y(204), 76, s_.thickFrames ? 3 : 1);
        break;
      case kSysObjectAligned:
        DrawValue(ui_, p_, X(68), Y(222), 104,
                  s_.objectAligned ? "objektb\x81"
                                     "ndig"
                                   : "sohnb\x81"
                                     "ndig");
        DrawHeaderPicture(X(244), Y(219));
        break;
      case kSysFont:
        DrawValue(ui_, p_, X(436), Y(34), 112, s_.fontName);
        break;
      case kSysGlobalSize:
        DrawValue(ui_, p_, X(kValueX), Y(48), 48, TwoDecimals(s_.globalTextFactor));
        break;
      case kSysPrintImage:
        DrawValue(ui_, p_, X(kValueX), Y(62), 24, OnOff(s_.PrintImage()));
        break;
      case kSysExtraHelp:
        DrawValue(ui_, p_, X(kSwitchValueX), Y(98), 24, OnOff(s_.extraHelp));
        break;
      case kSysBinConfirm:
        DrawValue(ui_, p_, X(kSwitchValueX), Y(112), 24, OnOff(s_.binConfirm));
        break;
      case kSysPrintAllConfirm:
        DrawValue(ui_, p_, X(kSwitchValueX), Y(136), 24, OnOff(s_.printAllConfirm));
        break;
      case kSysClipboardConfirm:
        DrawValue(ui_, p_, X(kSwitchValueX), Y(150), 24, OnOff(s_.clipboardConfirm));
        break;
      case kSysTabWidth:
        DrawValue(ui_, p_, X(kValueX), Y(214), 24, std::to_string(s_.tabWidth));
        break;
      case kSysMouseSteering:
        DrawValue(ui_, p_, X(kValueX), Y(228), 24, OnOff(s_.mouseSteering));
        break;
      default:
        break;
    }
  }

  // --- Actions -------------------------------------------------------------------------------

  void Act(int area) {
    // Each row has four consecutive areas: foreground up, foreground down, background up,
    // background down. Offset 7, for example, gives row 7 / 4 = 1, remainder 3 and so background,
    // and an odd number and so down: the background of the control symbols steps back by one.
    if (area >= kSysColourFirst && area < kSysAlignment) {
      const int row = (area - kSysColourFirst) / 4;
      const bool background = (area - kSysColourFirst) % 4 >= 2;
      const bool down = (area - kSysColourFirst) % 2 == 1;
      StepColour(*ColourOf(s_, row, background), down);
      DrawColourField(row, background);
      return;
    }
    switch (area) {
      case kSysAlignment: {
        // Steps through the four combinations and wraps around. From vertical only (2) it goes to
        // 3, both flags set, and from there to 0, text at the top left.
        const int next = (AlignmentIndex(s_) + 1) % 4;
        s_.centreHorizontally = (next & 1) != 0;
        s_.centreVertically = (next & 2) != 0;
        break;
      }
      case kSysFrames:
        s_.thickFrames = !s_.thickFrames;
        break;
      case kSysObjectAligned:
        s_.objectAligned = !s_.objectAligned;
        break;
      case kSysFont:
        ChooseFont();
        break;
      case kSysGlobalSize:
        ChangeGlobalSize();
        break;
      case kSysPrintImage:
        TogglePrintImage();
        break;
      case kSysExtraHelp:
        s_.extraHelp = !s_.extraHelp;
        break;
      case kSysBinConfirm:
        s_.binConfirm = !s_.binConfirm;
        break;
      case kSysPrintAllConfirm:
        s_.printAllConfirm = !s_.printAllConfirm;
        break;
      case kSysClipboardConfirm:
        s_.clipboardConfirm = !s_.clipboardConfirm;
        break;
      case kSysMouseSteering:
        s_.mouseSteering = !s_.mouseSteering;
        break;
      case kSysTabWidth:
        ChangeTabWidth();
        break;
      case kSysHardware:
        // The hardware dialog paints over this one, so everything is drawn again. The return skips
        // the common ending below, which would redraw a single field.
        HardwareSettingsDialog(ctx_, screen_);
        DrawAll();
        return;
      case kSysSave:
        // Saves the values as they stand in the dialog, before OK. A later ABBRUCH restores the
        // record in memory but does not write the file again.
        if (MessageBox(ui_, 1, kSaveQuestion, 1, kYesNo) == 1) SaveSystemConfig(ctx_);
        return;
      case kSysLoad:
        if (MessageBox(ui_, 1, kLoadQuestion, 1, kYesNo) == 1) LoadConfiguration();
        return;
      case kSysHelp:
        // The hook may be empty; the button then does nothing and no redraw is needed.
        if (ctx_.hooks.showHelp) {
          ctx_.hooks.showHelp(kHelpTopic);
          DrawAll();
        }
        return;
      default:
        return;
    }
    // Reached by every case that leaves the switch with break, including a refused input, where
    // the field is simply drawn again with its old value. Cases that redraw the whole dialog
    // themselves or change nothing here return earlier.
    ApplyUiSettings(ui_, s_, ctx_.hardware);
    DrawField(area);
  }

  void StepColour(std::uint8_t& colour, bool down) {
    if (ctx_.monochromeScreen) {
      // With two usable values the direction does not matter: an odd number becomes 0 and an even
      // one 15. Since 15 is odd and 0 is even the two alternate, and any other number, such as 7
      // or 8, lands on one of them at the first step.
      colour = colour % 2 == 1 ? 0 : 15;
    } else {
      // Adding 15 modulo 16 is a step back by one without a negative value: 0 becomes (0 + 15) %
      // 16 = 15. Upwards, 15 becomes 0.
      colour = static_cast<std::uint8_t>((colour + (down ? 15 : 1)) % 16);
    }
  }

  // The callbacks hold this object, so they must not be kept beyond the dialog's life.
  FontRelayoutHooks RelayoutHooks() {
    return {[this](ErrorCode e) { ReportError(ui_, e); },
            [this] { LayoutAll(screen_.layout, screen_.stack, &ui_); }};
  }

  void ChooseFont() {
    const bool monochromeBoxes = ctx_.hardware.monoBoxColours;
    const SelectorSettings selector =
        SelectorSettingsFor(g_.maxX, g_.maxY, monochromeBoxes || ctx_.monochromeScreen);
    // The selector works on local copies of mask and name, so that leaving it without a choice
    // does not touch the settings.
    std::string mask(kFontMask);
    std::string chosen = s_.fontName;
    // After a disk error the selector opens again in the start directory.
    if (!ChooseFile(ui_, ctx_.files, selector, ctx_.fontsDir, ctx_.startDirectory, mask, kFontTitle,
                    chosen)) {
      DrawAll();
      return;
    }
    const std::string name(FileNamePart(chosen));
    // The checks on the name come first and keep an unsuitable file from being loaded at all. The
    // directory and the name are stored only after the font has loaded, so a failure leaves both
    // as they were.
    if (IsPlainFileName(name) && name.size() <= kFontNameMax &&
        LoadFontAndRelayout(screen_.layout.text, s_, chosen, true, RelayoutHooks()) == kOk) {
      // Removes the name from the end of the path and keeps the separator: "C:\FONTS\SANS.CHR" has
      // 17 characters, the name 8, and the first 9, "C:\FONTS\", remain.
      ctx_.fontsDir = chosen.substr(0, chosen.size() - name.size());
      s_.fontName = name;
      // Set even when the same font was chosen again; cancelling then loads the font of the start
      // once more.
      fontChanged_ = true;
    }
    DrawAll();
  }

  void ChangeGlobalSize() {
    // The global size can be changed only while the print image is on; otherwise a message says so
    // and the size dialog does not open.
    if (s_.printImageOff) {
      MessageBox(ui_, 6, kSizeLocked, 1, kOkButton);
      return;
    }
    const double value = TextSizeDialog(ui_, screen_.layout, X(300), Y(20), kSizeTitle, false,
                                        s_.globalTextFactor, 1.0);
    // Zero or less is not a usable factor, so the old one stays. The beep depends on the error
    // beep switch and the explanation on the extra help switch.
    if (value <= 0.0) {
      RefuseBeep();
      if (s_.extraHelp) MessageBox(ui_, 5, kNoFont, 1, kOkButton);
      return;
    }
    s_.globalTextFactor = value;
  }

  void TogglePrintImage() {
    // The flag is turned first and turned back if the font cannot be loaded, so the field drawn
    // afterwards shows what really applies. Switching off needs no font and returns at once. No
    // layout happens here: FinishOk notices the changed flag and does it.
    s_.printImageOff = !s_.printImageOff;
    if (s_.printImageOff) return;
    const std::string path = ctx_.files.FindDataFile(Files::Join(ctx_.fontsDir, s_.fontName));
    if (LoadFont(screen_.layout.text.font, path) != kOk) {
      s_.printImageOff = true;
      ReportError(ui_, kFontCannotOpen);
    }
  }

  void ChangeTabWidth() {
    const DialogRect r = kRects[kSysTabWidth];
    // The colour argument holds the text colour in the low four bits and the panel colour above
    // them; the shift binds tighter than the "or". Text 0 on panel 7 gives 112.
    const InputLineResult in = InputLine(ui_, X(kValueX), Y(r.y + 2), 2, p_.text | p_.panel << 4,
                                         "", std::to_string(s_.tabWidth), CharRange('0', '9'));
    // Leaving the input with Esc is not an error, so there is no beep, unlike with a number that
    // is refused below.
    if (in.noMemory || in.escaped) return;
    int value = 0;
    // An empty input counts as no number. A character that is not a digit still goes into value,
    // but number then keeps that value from being used.
    bool number = !in.value.empty();
    for (char c : in.value) {
      if (c < '0' || c > '9') number = false;
      value = value * 10 + (c - '0');
    }
    if (!number || value < kMinTabWidth || value > kMaxTabWidth) {
      RefuseBeep();
      return;
    }
    s_.tabWidth = static_cast<std::uint8_t>(value);
    SetTabWidth(ui_.tabs, value);
    LayoutActive(screen_.layout, screen_.stack, true);
  }

  void LoadConfiguration() {
    // Must be read before LoadSystemConfig, which overwrites the name. The comparison below would
    // otherwise never find a different font.
    const std::string fontBefore = s_.fontName;
    if (LoadSystemConfig(ctx_)) {
      SetSensitivity(ui_, ctx_.hardware.mouseSensitivityX, ctx_.hardware.mouseSensitivityY);
      // The font that the file names, so that the font in memory is the one fontName names.
      if (!s_.printImageOff || s_.fontName != fontBefore) {
        const std::string path = ctx_.files.FindDataFile(Files::Join(ctx_.fontsDir, s_.fontName));
        if (LoadFontAndRelayout(screen_.layout.text, s_, path, false, RelayoutHooks()) != kOk) {
          // Same fallback as in TogglePrintImage: without its font the print image is switched
          // off.
          s_.printImageOff = true;
        }
        // Keeps an earlier true: a font chosen before the file was loaded must also be taken back
        // by FinishCancel, even if the file names the same font as the one in use.
        fontChanged_ = fontChanged_ || s_.fontName != fontBefore;
      }
    }
    DrawAll();
  }

  // --- Ending --------------------------------------------------------------------------------

  void FinishOk() {
    // Nothing is copied here, since the record already holds the new values. The comparison with
    // the start only decides how much has to be drawn or laid out again; a colour stepped away and
    // back counts as unchanged.
    const SystemSettings& a = start_;
    const bool surface = a.surfaceBg != s_.surfaceBg || a.surfaceFg != s_.surfaceFg;
    const bool control = a.controlBg != s_.controlBg || a.controlFg != s_.controlFg;
    const bool symbols = a.symbolBg != s_.symbolBg || a.symbolFg != s_.symbolFg;
    const bool frames = a.frameBg != s_.frameBg || a.frameFg != s_.frameFg;
    // The whole screen covers the control symbols, the palette and the frames.
    if (surface || control || symbols || frames) screen_.view.redrawAll = true;
    // The fonts directory is compared as well as the name, because a file of the same name in
    // another directory can be a different font.
    const bool layout = a.thickFrames != s_.thickFrames || a.objectAligned != s_.objectAligned ||
                        a.workspaceBg != s_.workspaceBg || a.workspaceFg != s_.workspaceFg ||
                        a.extraHelp != s_.extraHelp || a.fontName != s_.fontName ||
                        startFontsDir_ != ctx_.fontsDir ||
                        a.globalTextFactor != s_.globalTextFactor ||
                        a.printImageOff != s_.printImageOff;
    if (layout) LayoutAll(screen_.layout, screen_.stack, &ui_);
    // Needed even without a change, as the dialog was drawn over the workspace.
    screen_.view.redrawWorkspace = true;
    ApplyUiSettings(ui_, s_, ctx_.hardware);
  }

  void FinishCancel() {
    // The record and the directory go back first, because the font path below is built from both.
    // ApplyUiSettings then runs again, since Act has already applied the values that are now
    // dropped.
    s_ = start_;
    ctx_.fontsDir = startFontsDir_;
    ApplyUiSettings(ui_, s_, ctx_.hardware);
    // A font chosen in the dialog goes even while the print image is off, so that the font in
    // memory is always the one fontName names. The factor of the start belongs to the font of
    // the start: no height to keep.
    if (!s_.printImageOff || fontChanged_) {
      const std::string path = ctx_.files.FindDataFile(Files::Join(ctx_.fontsDir, s_.fontName));
      LoadFontAndRelayout(screen_.layout.text, s_, path, false, RelayoutHooks());
    }
    // This tests the flag of the start, restored above. Both blocks run when the print image was
    // off at the start and a font was chosen in between: the old font is loaded, then the factor
    // is set to 1.0 and the active structogram laid out again.
    if (s_.printImageOff) {
      SetTextFactor(screen_.layout.text, 1.0, s_, screen_.printer, screen_.layout.defaults);
      LayoutActive(screen_.layout, screen_.stack, true);
    }
    screen_.view.redrawWorkspace = true;
  }

  SettingsContext& ctx_;
  ScreenContext& screen_;
  Ui& ui_;
  // The live record, the same object as ctx_.system, and not a copy.
  SystemSettings& s_;
  // Must stay declared before x0_ and y0_: members are initialised in the order of declaration,
  // and both are computed from it.
  const ScreenGeometry& g_;
  DialogPalette p_;
  int x0_;
  int y0_;
  const SystemSettings start_;
  const std::string startFontsDir_;
  // True once the font has been changed by the selector or by a loaded configuration; FinishCancel
  // then loads the start's font even with the print image off.
  bool fontChanged_ = false;
  AreaTable table_;
};

}  // namespace

DialogRect SystemDialogArea(int area, int maxX, int maxY) {
  // Tested before the range check because these buttons belong to the control bar of the editor
  // screen and have no rectangle in kRects.
  if (area >= kSysLoad && area <= kSysHelp) {
    const int n = area == kSysLoad ? kAreaLoad : area == kSysSave ? kAreaSave : kAreaHelp;
    return EditorScreenAreaRect(n, maxX, maxY);
  }
  // Keeps the index inside the table; an unknown area gets an empty rectangle.
  if (area < 1 || area > kSysCancel) return {};
  return InWorkspace(kRects[area], maxX, maxY);
}

// Returns when the dialog has ended. By then ctx.system holds either the new values or those of
// the start, and the view's redraw flags tell the caller what to paint.
void SystemSettingsDialog(SettingsContext& ctx, ScreenContext& screen) {
  Dialog dialog(ctx, screen);
  dialog.Run();
}

}  // namespace zelm
