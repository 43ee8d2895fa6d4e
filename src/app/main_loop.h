#pragma once
// The main loop: one pass per user action. A pass redraws what the previous command asked for
// (the whole screen or the workspace) with the extra-help panel, reports the error that the
// previous command or the redraw left (once), waits for a pointer action or a key and dispatches
// it through the table of area × click kind or the key table.
#include "app/dispatch_table.h"

namespace zelm {

struct Zelm;

// Passes until the end flag is set.
void RunMainLoop(Zelm& z);
// One pass.
void LoopPass(Zelm& z);

// The dispatch of one pointer action or key, as step 9 of a pass does it.
void DispatchPointer(Zelm& z, int area, int clickKind);
void DispatchKey(Zelm& z, int code);
// The command itself, without the undo history around it.
void RunCommand(Zelm& z, Command command, int area, int clickKind);

// Area 18 and Alt+X: the question about unsaved changes, then the end flag.
void ProgramEnd(Zelm& z);
// Area 20, left click: the program name in the line input field.
void EditProgramName(Zelm& z);
// Area 20, long press: deleting the whole program by releasing the button on the waste bin.
void DeleteProgram(Zelm& z, int clickKind);

// The extra-help panel at the lower right corner of the workspace, and whether a point lies in it.
void DrawExtraHelpPanel(Zelm& z);
bool InExtraHelpPanel(const Zelm& z, int x, int y);

}  // namespace zelm
