// The help commands of the program (see help_commands.h).
#include "app/help_commands.h"

#include "app/zelm.h"
#include "help/help_viewer.h"

namespace zelm {

void ShowHelpIndex(Zelm& z) {
  const HelpResult result = ShowHelpIndex(HelpScreenFor(z.screen));
  if (result.box == HelpBox::kFileMissing) z.view.redrawWorkspace = false;
}

ErrorCode ShowHelpTopic(Zelm& z, std::string_view topic) {
  return ShowHelpTopic(HelpScreenFor(z.screen), topic).code;
}

}  // namespace zelm
