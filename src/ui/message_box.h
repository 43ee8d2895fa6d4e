#pragma once
// Message boxes: one modal 320 × 110 panel with an icon chosen by a kind number (0 exclamation
// mark, 1 question mark, 2 stop sign, 3 smiling face, 4 puzzled face, 5 warning triangle, 6 and 7
// signal lights, 8 dizzy face, 9–11 hourglass in three states, 12 colour bars), up to six lines
// of text and up to three buttons. Texts and button labels are single strings in which "|"
// separates lines and labels; the chosen button's number comes back. Also the notice and hint
// wrappers that every Part uses.
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

struct Ui;

inline constexpr int kBoxWidth = 320;
inline constexpr int kBoxHeight = 110;
inline constexpr int kBoxLines = 6;
inline constexpr int kBoxLineChars = 32;
// MessageBox's answer when, with saving mode 0, the kept buffer cannot be had.
inline constexpr int kBoxNoMemory = 999;
inline constexpr const char* kOkButton = "    OK";

// Shows the box and waits for a button: a left click on it (released on it), or Enter for the
// default button (0 = none). Escape and clicks elsewhere are ignored.
int MessageBox(Ui& ui, int kind, std::string_view text, int defaultButton,
               std::string_view buttons);
// Draws the panel with icon and text only and returns at once (progress and waiting notices).
void DrawMessagePanel(Ui& ui, int kind, std::string_view text);

// The lines of a panel text: at most six pieces between "|", each cut to 32 characters (the
// 32nd then shows "»"), and with centring on moved right by (32 - length) div 2 cells.
struct PanelLine {
  int offset = 0;  // character cells from the text column
  std::string text;
};
std::vector<PanelLine> LayoutPanelText(std::string_view text, bool centre);
// Left edge of button i (1 …) of count buttons, from the panel's left edge.
int BoxButtonLeft(int count, int i);

void SetBoxPosition(Ui& ui, int x, int y);
void RestoreBoxPosition(Ui& ui);
// The box at the centre of a screen whose largest coordinates are maxX and maxY.
void CentreBox(Ui& ui, int maxX, int maxY);

// Kind 5 with "    OK", the double beep first when the error beep is on.
int ShowNotice(Ui& ui, std::string_view text);
// With "Extra-Hilfe" on: kind 6 with "    OK" (double beep first when warning tones are on);
// otherwise only the double beep, when warning tones are on.
void ShowOperatorHint(Ui& ui, std::string_view text);
// As ShowOperatorHint, kind 8, the three lines joined by "|".
void ShowOperatorHint3(Ui& ui, std::string_view line1, std::string_view line2,
                       std::string_view line3);

}  // namespace zelm
