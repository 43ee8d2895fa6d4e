#pragma once
// What the editor needs from the program around it, as three small interfaces: a screen of
// character cells (the window, 8 x 10 pixels per cell), the keyboard and pointer, and the host
// services (the bell, the cancel question, help). The running program backs them with the
// graphics layer and the platform's input; tests back them with a grid of cells and a script.
#include <cstdint>
#include <string_view>

namespace zelm {

class EditorScreen {
 public:
  virtual ~EditorScreen() = default;
  // Draws code page 437 text from window cell (column, row), both 1-based, each cell in the
  // attribute's colours (foreground low, background high nibble). Cells that do not fit the
  // window's width are cut.
  virtual void DrawCells(int column, int row, std::string_view text, std::uint8_t attribute) = 0;
  // The input cursor: a bar under cell (column, row). PlaceCursor notes what lies there, so that
  // ShowCursor(false) can put it back.
  virtual void PlaceCursor(int column, int row) = 0;
  virtual void ShowCursor(bool on) = 0;
};

class EditorInput {
 public:
  virtual ~EditorInput() = default;
  virtual bool KeyWaiting() = 0;
  // The next key: its character code, or 1000 + scan code for an extended key.
  virtual int ReadKeyCode() = 0;
  // The pointer's motion since the last call, in mickeys.
  virtual void ReadMotion(int& dx, int& dy) = 0;
  // The pointer buttons now down (1 left, 2 right, 4 middle).
  virtual int ButtonsDown() = 0;
  // Called after each poll that found nothing: lets the time pass without burning the CPU.
  virtual void Idle() = 0;
  // The BIOS tick count (18.2 per second), for the cursor's blink period.
  virtual std::uint32_t Ticks() = 0;
};

class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // The refusal signal (a line full, a join too long).
  virtual void Beep() = 0;
  // Asks whether to leave and drop the changes; true for "Ja".
  virtual bool ConfirmCancel() = 0;
  // Shows the editor's help topic and draws the editor's frame again afterwards.
  virtual void ShowHelp() = 0;
  // An error box with `text` (code page 437, "|" between lines), answered with OK; a host
  // without boxes only rings the bell.
  virtual void ShowNotice(std::string_view text) {
    (void)text;
    Beep();
  }
};

struct EditorDevices {
  EditorScreen& screen;
  EditorInput& input;
  EditorHost& host;
};

}  // namespace zelm
