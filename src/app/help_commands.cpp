// The help commands of the program (see help_commands.h).
#include "app/help_commands.h"

#include "app/zelm.h"
#include "help/help_viewer.h"

namespace zelm {

void ShowHelpIndex(Zelm& z) {
  HelpScreen screen = HelpScreenFor(z.screen);
  const HelpResult result = ShowHelpIndex(screen);
  if (result.box == HelpBox::kFileMissing) z.view.redrawWorkspace = false;
}

ErrorCode ShowHelpTopic(Zelm& z, std::string_view topic) {
  HelpScreen screen = HelpScreenFor(z.screen);
  return ShowHelpTopic(screen, topic).code;
}

}  // namespace zelm
