#pragma once
// Editing the texts of the box under the pointer (a left or middle click on the workspace): the
// box's text in the full-screen editor; on a name line the name of a ROOT, PROCEDURE or EXIT in
// a line input field, followed for ROOT and PROCEDURE by their parameters in the editor; on the
// upper half of a FOR its upper text. Afterwards the structogram is laid out again, counts as
// changed and the workspace is redrawn.
#include "edit/edit_context.h"

namespace zelm {

// The prompt of the name field and its longest name.
inline constexpr const char* kObjectNamePrompt = "Objektname: ";
inline constexpr int kObjectNameMax = 32;

void EditBoxTexts(EditContext& ctx);

}  // namespace zelm
