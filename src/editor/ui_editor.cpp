// The editor's devices on the user interface and the standard editor window.
#include "editor/ui_editor.h"

#include <algorithm>

#include "editor/edit_text.h"
#include "platform/platform.h"
#include "settings/records/system_settings.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/sounds.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr std::string_view kCancelQuestion =
    "||Wollen Sie den Editor abbrechen|und die Ver\x84nderungen verwerfen?";
constexpr std::string_view kCancelButtons = "    Ja|   Nein";
constexpr int kQuestionKind = 1;
constexpr int kErrorKind = 5;
constexpr int kButtonNo = 2;

int Foreground(std::uint8_t attribute) { return attribute & 0x0F; }
int Background(std::uint8_t attribute) { return attribute >> 4; }

// The colour as the framebuffer holds it in the current output mode.
int RawColour(const Ui& ui, int colour) {
  return ui.output.mode == kOutputHercules ? (colour & 1) : colour;
}

void SetWindowViewPort(Ui& ui) {
  SetOutputViewPort(ui, kEditorWindowLeft, kEditorWindowTop, kEditorWindowRight,
                    kEditorWindowBottom, true);
}

void SetScreenViewPort(Ui& ui) {
  const Graphics& g = ui.platform.graphics;
  SetOutputViewPort(ui, 0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

}  // namespace

void UiEditorScreen::DrawCells(int column, int row, std::string_view text, std::uint8_t attribute) {
  if (text.empty()) return;
  const int x = (column - 1) * kEditorCellWidth;
  const int y = (row - 1) * kEditorCellHeight;
  const int savedColour = ui_.output.colour;
  const int savedBackground = ui_.output.background;
  if (ui_.output.mode == kOutputGraphicsLayer) {
    // The graphics layer's text leaves the background as it is; the cells get it first.
    SetDrawColor(ui_, Background(attribute));
    FillRect(ui_, x, y, static_cast<int>(text.size()) * kEditorCellWidth, 8);
  }
  SetDrawColor(ui_, Foreground(attribute));
  SetTextBackground(ui_, Background(attribute));
  DrawCharText(ui_, x, y, text);
  SetDrawColor(ui_, savedColour);
  SetTextBackground(ui_, savedBackground);
}

void UiEditorScreen::PlaceCursor(int column, int row) {
  // The bar lies in the two pixel rows under the character of the cell.
  penX_ = (column - 1) * kEditorCellWidth;
  penY_ = (row - 1) * kEditorCellHeight + kEditorCellHeight - 1;
  notedColour_ = ui_.platform.graphics.GetPixel(penX_, penY_);
  const int drawing = RawColour(ui_, Foreground(colours_.text));
  cursorColour_ = drawing == notedColour_ ? RawColour(ui_, Background(colours_.text)) : drawing;
}

void UiEditorScreen::ShowCursor(bool on) {
  Graphics& g = ui_.platform.graphics;
  const int colour = on ? cursorColour_ : notedColour_;
  for (int dx = 0; dx < kEditorCellWidth; ++dx) {
    g.PutPixel(penX_ + dx, penY_, colour);
    g.PutPixel(penX_ + dx, penY_ - 1, colour);
  }
}

bool UiEditorInput::KeyWaiting() { return zelm::KeyWaiting(ui_); }

int UiEditorInput::ReadKeyCode() { return zelm::ReadKeyCode(ui_); }

void UiEditorInput::ReadMotion(int& dx, int& dy) { zelm::ReadMotion(ui_, dx, dy); }

int UiEditorInput::ButtonsDown() {
  ReadPointer(ui_);
  return ui_.pointer.buttons;
}

void UiEditorInput::Idle() { ui_.platform.Idle(); }

std::uint32_t UiEditorInput::Ticks() { return ui_.platform.clock.Ticks(); }

void UiEditorHost::Beep() { zelm::Beep(ui_); }

bool UiEditorHost::ConfirmCancel() {
  SetScreenViewPort(ui_);
  const int answer = MessageBox(ui_, kQuestionKind, kCancelQuestion, kButtonNo, kCancelButtons);
  SetWindowViewPort(ui_);
  // A box that could not be shown counts as "Nein": nothing is thrown away unasked.
  return answer == 1;
}

void UiEditorHost::ShowNotice(std::string_view text) {
  SetScreenViewPort(ui_);
  MessageBox(ui_, kErrorKind, text, 1, kOkButton);
  SetWindowViewPort(ui_);
}

void UiEditorHost::ShowHelp() {
  SetScreenViewPort(ui_);
  if (showHelp) showHelp();
  DrawEditorFrame(ui_, colours_);
  SetWindowViewPort(ui_);
}

void DrawEditorFrame(Ui& ui, const EditorColours& colours) {
  SetScreenViewPort(ui);
  const int savedColour = ui.output.colour;
  SetDrawColor(ui, Background(colours.text));
  FillRect(ui, kEditorWindowLeft, kEditorWindowTop, kEditorWindowRight - kEditorWindowLeft + 1,
           kEditorWindowBottom - kEditorWindowTop + 1);
  SetDrawColor(ui, Foreground(colours.text));
  DrawRect(ui, kEditorFrameX, kEditorFrameY, kEditorWindowRight - kEditorFrameX + 2,
           kEditorWindowBottom - kEditorFrameY + 2);
  SetDrawColor(ui, savedColour);
}

void ApplySystemSettings(EditorRecords& records, const SystemSettings& settings) {
  SetEditorColoursFromSettings(records.colours, settings.editorFg, settings.editorBg);
  SetTabWidth(records.options, settings.tabWidth);
  records.mouseSteering = settings.mouseSteering;
}

UiEditor::UiEditor(Ui& ui, EditorRecords& records)
    : ui_(ui),
      records_(records),
      screen_(ui, records.colours),
      input_(ui),
      host_(ui, records.colours) {}

void UiEditor::Edit(TextLines& text, EditTextArgs& args) {
  const bool pointerWasVisible = ui_.pointer.visible;
  if (pointerWasVisible) HidePointer(ui_);
  DrawEditorFrame(ui_, records_.colours);
  SetWindowViewPort(ui_);
  // The driver's motion counters hold every movement since they were last read, such as the way
  // to the box that was clicked; drop it, or mouse steering would move the cursor at once.
  // Only what arrived already: reading the counters would take in the next movement too, and
  // the first steering movement would be lost.
  ui_.platform.mouse.DiscardMotion();
  EditText(records_, Devices(), text, args);
  SetScreenViewPort(ui_);
  if (pointerWasVisible) ShowPointer(ui_);
}

TextEditorHook UiEditor::Hook() {
  TextEditorHook hook;
  hook.run = [this](TextLines& text, EditTextArgs& args) { Edit(text, args); };
  return hook;
}

TextEditorHook UiEditor::Hook(const SystemSettings& settings) {
  TextEditorHook hook;
  hook.run = [this, &settings](TextLines& text, EditTextArgs& args) {
    ApplySystemSettings(records_, settings);
    Edit(text, args);
  };
  return hook;
}

}  // namespace zelm
