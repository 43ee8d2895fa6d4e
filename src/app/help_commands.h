#pragma once
// The help of the running program: the index from the help button and F1, and the topics that
// dialogs open by name (the text editor's F1 among them), all from Zelm.HLP in the program
// directory.
#include <string_view>

#include "model/error_code.h"

namespace zelm {

struct Zelm;

// The help index; after a missing help file the loop is told not to redraw.
void ShowHelpIndex(Zelm& z);
// One topic by its name; the file error when the help file cannot be opened, which callers may
// ignore. The caller draws its own screen again afterwards.
ErrorCode ShowHelpTopic(Zelm& z, std::string_view topic);

}  // namespace zelm
