#pragma once
// The help viewer: topics of the help file shown page by page in the workspace, worked with the
// pointer buttons (left: next page, right: end; Enter and Escape do the same from the keyboard),
// and the help index, from which the user picks topics with the left button until the right
// button ends it. Other dialogs open their topic by name through ShowHelpTopic and draw
// themselves again afterwards.
#include <string>
#include <string_view>

#include "layout/workspace_view.h"
#include "model/error_code.h"

namespace zelm {

struct Ui;

// The help topics that the program opens directly.
inline constexpr const char* kHelpTopicEditors = " - Die Editoren";
inline constexpr const char* kHelpTopicStack = " - Stapelbedienung";
inline constexpr const char* kHelpTopicPrinterSettings = "Drucker-Einstellungen";
inline constexpr const char* kHelpTopicSystemSettings = "System-Einstellungen";
inline constexpr const char* kHelpTopicHardwareSettings = "Hardware-Einstellungen";

// Where the viewer draws and what it reads.
struct HelpScreen {
  Ui& ui;
  ScreenGeometry geometry;
  int textColour = 0;            // the workspace's text colour
  int background = 15;           // the workspace's background colour
  std::string file;              // the help file
  std::string programDirectory;  // named in the box when the file is missing
};

// The workspace of the editor screen, its colours and the help file of the program directory.
HelpScreen HelpScreenFor(ScreenContext& ctx);

// The error box that the viewer showed, if any.
enum class HelpBox {
  kNone,
  kTopicMissing,  // "Im Hilfe-File das Thema nicht gefunden!"
  kIndexMissing,  // "Im Hilfe-File keine Themenliste gefunden!"
  kFileMissing,   // "File Zelm.HLP nicht im Ordner ... gefunden!"
};

struct HelpResult {
  ErrorCode code = kOk;  // opening the help file
  HelpBox box = HelpBox::kNone;
  int pages = 0;  // pages of topics shown
};

// Shows one topic. When the file cannot be opened, nothing is shown and the result carries the
// file error; a name that no topic has gives the error box.
HelpResult ShowHelpTopic(const HelpScreen& screen, std::string_view topic);
// Shows the index and the chosen topics until the user leaves with the right button (or Escape).
// A missing file or index gives its error box; after a missing file the screen is unchanged.
HelpResult ShowHelpIndex(const HelpScreen& screen);

}  // namespace zelm
