// The help viewer (see help_viewer.h).
#include "help/help_viewer.h"

#include <vector>

#include "help/help_file.h"
#include "layout/workspace_view.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "settings/records/system_settings.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/graphics_state_guard.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/ui_context.h"

namespace zelm {
namespace {

constexpr const char* kTopicMissingText =
    "*********** FEHLER ***********|Im Hilfe-File das Thema nicht|gefunden!||Keine Hilfe "
    "m\x94glich!";
constexpr const char* kIndexMissingText =
    "*********** FEHLER ***********|Im Hilfe-File keine Themenliste|gefunden!||Keine Hilfe "
    "m\x94glich!";
constexpr const char* kFileMissingStart =
    "*********** FEHLER ***********|File Zelm.HLP nicht im Ordner|";
constexpr const char* kFileMissingEnd = "|gefunden!|Keine Hilfe m\x94glich!";

constexpr const char* kIndexTitle = "Hilfe-Verzeichnis";
constexpr const char* kIndexPrompt =
    "W\x84hlen Sie aus den Themen mit der linken Taste (Rechts=Abbruch):";
constexpr const char* kLastPageFooter =
    "\xDB\xDB\xDB Zur\x81"
    "ck - Maustaste \xDB\xDB\xDB";
constexpr const char* kPageFooter = "<<<Weiter : Linke Maustaste  -  Ende : Rechte Maustaste>>>";

// Positions inside the workspace.
constexpr int kTextX = 10;
constexpr int kTextY = 10;
constexpr int kRowHeight = 10;
constexpr int kFooterY = 260;
constexpr int kIndexTitleX = 200;
constexpr int kIndexPromptY = 30;
constexpr int kIndexTopY = 50;
constexpr int kIndexRowHeight = 15;
// A vertical line drawn once more this far down joins the rows of a table.
constexpr int kJoinOffset = 2;
constexpr int kCellWidth = 8;

constexpr int kKeyEscape = -27;

enum class Press { kLeft, kRight, kMiddle, kEscape, kEnter };

// One area over the whole screen, so that a press anywhere is taken without the miss beep.
AreaTable WholeScreen(const HelpScreen& s) {
  AreaTable table;
  SetArea(table, 1, 0, 0, s.geometry.maxX + 1, s.geometry.maxY + 1);
  EndAreaTable(table, 2);
  return table;
}

void WaitReleased(const HelpScreen& s) {
  const AreaTable table = WholeScreen(s);
  // A key read by the wait does not end it: only released buttons do.
  while (ButtonDown(s.ui, kButtonLeft | kButtonRight | kButtonMiddle)) {
    WaitAllReleased(s.ui, table);
  }
}

Press WaitPress(const HelpScreen& s) {
  const AreaTable table = WholeScreen(s);
  for (;;) {
    const int event = WaitAnyPress(s.ui, table);
    if (event == kKeyEscape) return Press::kEscape;
    if (event == kEventEnter) return Press::kEnter;
    if (event < 0) continue;
    const std::uint8_t buttons = s.ui.pointer.buttons;
    if (buttons & kButtonRight) return Press::kRight;
    if (buttons & kButtonLeft) return Press::kLeft;
    if (buttons & kButtonMiddle) return Press::kMiddle;
  }
}

// Drawing restricted to the workspace in its text colour; coordinates are relative to its corner.
void WorkspacePort(const HelpScreen& s) {
  const ScreenGeometry& g = s.geometry;
  SetOutputViewPort(s.ui, g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceX() + g.WorkspaceWidth() - 1,
                    g.WorkspaceY() + g.WorkspaceHeight() - 1, true);
  SetTextBackground(s.ui, kTransparent);
  SetDrawColor(s.ui, s.textColour);
}

void ClearToWorkspace(const HelpScreen& s) {
  WorkspacePort(s);
  SetDrawColor(s.ui, s.background);
  FillRect(s.ui, 0, 0, s.geometry.WorkspaceWidth(), s.geometry.WorkspaceHeight());
  SetDrawColor(s.ui, s.textColour);
}

void WholeScreenPort(const HelpScreen& s) {
  SetOutputViewPort(s.ui, 0, 0, s.geometry.maxX, s.geometry.maxY, true);
}

// The vertical line that continues a box-drawing character down into the gap between rows.
char JoinFor(unsigned char c) {
  switch (c) {
    case 179:
    case 197:
    case 216:
      return '\xB3';
    case 215:
    case 186:
    case 206:
      return '\xBA';
    default:
      return 0;
  }
}

void DrawHelpLine(const HelpScreen& s, int y, const std::string& line) {
  DrawCharText(s.ui, kTextX, y, line);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char join = JoinFor(static_cast<unsigned char>(line[i]));
    if (join == 0) continue;
    DrawCharText(s.ui, kTextX + kCellWidth * static_cast<int>(i), y + kJoinOffset,
                 std::string_view(&join, 1));
  }
}

void DrawPage(const HelpScreen& s, const HelpPage& page) {
  HidePointer(s.ui);
  ClearToWorkspace(s);
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    DrawHelpLine(s, kTextY + kRowHeight * static_cast<int>(i), page.lines[i]);
  }
  DrawCharText(s.ui, kTextX, kFooterY,
               page.end == PageEnd::kTopicEnd ? kLastPageFooter : kPageFooter);
  WholeScreenPort(s);
}

// The index screen with its names; false when the file has no index (the box is shown).
bool DrawIndex(const HelpScreen& s, HelpFile& file, std::vector<std::string>& names) {
  HidePointer(s.ui);
  ClearToWorkspace(s);
  DrawCharText(s.ui, kIndexTitleX, kTextY, kIndexTitle);
  DrawCharText(s.ui, kTextX, kIndexPromptY, kIndexPrompt);
  WholeScreenPort(s);
  if (!file.ReadIndex(names)) {
    file.Close();
    ShowNotice(s.ui, kIndexMissingText);
    ShowPointer(s.ui);
    return false;
  }
  WorkspacePort(s);
  for (std::size_t i = 0; i < names.size(); ++i) {
    DrawCharText(s.ui, kTextX, kIndexTopY + kIndexRowHeight * static_cast<int>(i), names[i]);
  }
  WholeScreenPort(s);
  file.Close();
  ShowPointer(s.ui);
  return true;
}

// The index entry under the pointer, or -1.
int PickedTopic(const HelpScreen& s, int count) {
  const ScreenGeometry& g = s.geometry;
  const int x = s.ui.pointer.x;
  const int y = s.ui.pointer.y;
  if (x < g.WorkspaceX() || x >= g.WorkspaceX() + g.WorkspaceWidth()) return -1;
  if (y >= g.WorkspaceY() + g.WorkspaceHeight()) return -1;
  const int offset = y - g.WorkspaceY() - kIndexTopY;
  if (offset < 0) return -1;
  const int k = offset / kIndexRowHeight;
  return k < count ? k : -1;
}

}  // namespace

HelpScreen HelpScreenFor(ScreenContext& ctx) {
  return HelpScreen{ctx.ui,
                    ctx.view.geometry,
                    ctx.system.workspaceFg,
                    ctx.system.workspaceBg,
                    HelpFilePath(ctx.ui.programDirectory),
                    ctx.ui.programDirectory};
}

HelpResult ShowHelpTopic(const HelpScreen& s, std::string_view topic) {
  HelpResult result;
  HelpFile file;
  result.code = file.Open(s.file);
  if (result.code != kOk) return result;
  GraphicsStateGuard guard(s.ui);
  const bool wasVisible = s.ui.pointer.visible;
  if (!file.FindTopic(topic)) {
    file.Close();
    ShowNotice(s.ui, kTopicMissingText);
    result.box = HelpBox::kTopicMissing;
    return result;
  }
  for (;;) {
    const HelpPage page = file.ReadPage();
    DrawPage(s, page);
    ++result.pages;
    ShowPointer(s.ui);
    WaitReleased(s);
    const Press press = WaitPress(s);
    if (page.end == PageEnd::kFileEnd || page.end == PageEnd::kTopicEnd) break;
    if (press == Press::kRight || press == Press::kEscape) break;
  }
  WaitReleased(s);
  file.Close();
  // The pointer's travels while the help was shown must not steer an editor that goes on.
  s.ui.platform.mouse.DiscardMotion();
  if (!wasVisible) HidePointer(s.ui);
  return result;
}

HelpResult ShowHelpIndex(const HelpScreen& s) {
  HelpResult result;
  GraphicsStateGuard guard(s.ui);
  for (;;) {
    HelpFile file;
    result.code = file.Open(s.file);
    if (result.code != kOk) {
      ShowNotice(s.ui, kFileMissingStart + s.programDirectory + kFileMissingEnd);
      result.box = HelpBox::kFileMissing;
      return result;
    }
    std::vector<std::string> names;
    if (!DrawIndex(s, file, names)) {
      result.box = HelpBox::kIndexMissing;
      return result;
    }
    // A button still held from the action that opened the index (a double press) is not a
    // choice.
    WaitReleased(s);
    bool picked = false;
    while (!picked) {
      const Press press = WaitPress(s);
      if (press == Press::kRight || press == Press::kEscape) {
        WaitReleased(s);
        return result;
      }
      const int k = press == Press::kLeft ? PickedTopic(s, static_cast<int>(names.size())) : -1;
      if (k < 0) {
        // Nothing picked: a button is let go before the next press is awaited.
        if (press != Press::kEnter) WaitReleased(s);
        continue;
      }
      const HelpResult topic = ShowHelpTopic(s, names[static_cast<std::size_t>(k)]);
      result.pages += topic.pages;
      if (topic.box != HelpBox::kNone) result.box = topic.box;
      picked = true;
    }
  }
}

}  // namespace zelm
