#pragma once
// The editor in the running program: its devices on top of the user interface (the window drawn
// in the 8 × 8 character set, keys and pointer through the input services, the bell as the
// system's beep, the cancel question as a message box over the whole screen) and the standard
// window of 72 × 17 cells that box texts, the call hierarchy and printer drivers are edited in.
#include <functional>

#include "editor/editor_devices.h"
#include "editor/editor_records.h"
#include "model/edit_text.h"
#include "model/text_lines.h"

namespace zelm {

struct Ui;
struct SystemSettings;

// The standard window: the frame's top-left corner, the window's view port (inclusive) and its
// size in cells.
inline constexpr int kEditorFrameX = 55;
inline constexpr int kEditorFrameY = 16;
inline constexpr int kEditorWindowLeft = 56;
inline constexpr int kEditorWindowTop = 17;
inline constexpr int kEditorWindowRight = 632;
inline constexpr int kEditorWindowBottom = 190;
inline constexpr int kEditorColumns = 72;
inline constexpr int kEditorRows = 17;
inline constexpr int kEditorCellWidth = 8;
inline constexpr int kEditorCellHeight = 10;
// The help topic that F1 shows.
inline constexpr const char* kEditorHelpTopic = " - Die Editoren";

// Cells in the current view port: cell (1, 1) is its top-left corner.
class UiEditorScreen final : public EditorScreen {
 public:
  UiEditorScreen(Ui& ui, const EditorColours& colours) : ui_(ui), colours_(colours) {}
  void DrawCells(int column, int row, std::string_view text, std::uint8_t attribute) override;
  void PlaceCursor(int column, int row) override;
  void ShowCursor(bool on) override;

 private:
  Ui& ui_;
  const EditorColours& colours_;
  int penX_ = 0;
  int penY_ = 0;
  int notedColour_ = 0;
  int cursorColour_ = 0;
};

class UiEditorInput final : public EditorInput {
 public:
  explicit UiEditorInput(Ui& ui) : ui_(ui) {}
  bool KeyWaiting() override;
  int ReadKeyCode() override;
  void ReadMotion(int& dx, int& dy) override;
  int ButtonsDown() override;
  void Idle() override;
  std::uint32_t Ticks() override;

 private:
  Ui& ui_;
};

class UiEditorHost final : public EditorHost {
 public:
  UiEditorHost(Ui& ui, const EditorColours& colours) : ui_(ui), colours_(colours) {}
  void Beep() override;
  void ShowNotice(std::string_view text) override;
  bool ConfirmCancel() override;
  void ShowHelp() override;

  // Clears the workspace title and shows kEditorHelpTopic; the host draws the frame again
  // afterwards.
  std::function<void()> showHelp;

 private:
  Ui& ui_;
  const EditorColours& colours_;
};

// Frames the standard window and clears it in the text colours; the view port is left at the
// whole screen.
void DrawEditorFrame(Ui& ui, const EditorColours& colours);

// The editor's colours, tab width and mouse steering from the system settings.
void ApplySystemSettings(EditorRecords& records, const SystemSettings& settings);

// Everything the program needs to edit texts: the records that last for the whole run and the
// devices on the user interface.
class UiEditor {
 public:
  UiEditor(Ui& ui, EditorRecords& records);
  UiEditor(const UiEditor&) = delete;
  UiEditor& operator=(const UiEditor&) = delete;

  // Runs the editor on a text in the standard window: the pointer is hidden, the window framed
  // and cleared, its view port set; afterwards the whole screen's view port is set again and the
  // pointer shown as it was.
  void Edit(TextLines& text, EditTextArgs& args);
  // The model's hook, running Edit with the records as they are; valid while this object lives.
  TextEditorHook Hook();
  // The hook for box texts: the colours, tab width and mouse steering of the system settings are
  // applied before each run, so that changed settings take effect at the next edit.
  TextEditorHook Hook(const SystemSettings& settings);
  EditorDevices Devices() { return {screen_, input_, host_}; }
  UiEditorHost& host() { return host_; }

 private:
  Ui& ui_;
  EditorRecords& records_;
  UiEditorScreen screen_;
  UiEditorInput input_;
  UiEditorHost host_;
};

}  // namespace zelm
