#pragma once
// Undo and redo of the editor screen. The main loop's dispatch brackets every command that can
// change the program with BeginUndoStep and EndUndoStep: the state before is the history's
// current snapshot, the state after is written once the command ended, and when the two differ
// the change is one step of the history, however many model operations it took. The operations
// themselves know nothing of it. A dialog that makes several changes in one command (the
// structogram stack) calls RecordUndoStep before each, so that each becomes a step of its own.
//
// Ctrl+Z restores the state before the last step, Ctrl+Y and Ctrl+Shift+Z the state after the
// next one. Loading a program new and the end of the program clear the history; a memory
// shortage while a step is written drops the history and leaves the program as the command left
// it.
#include <string>
#include <string_view>

#include "app/dispatch_table.h"
#include "app/undo_history.h"
#include "model/heap.h"

namespace zelm {

struct Zelm;

struct UndoState {
  UndoHistory history;
  // Where the history keeps its frozen boxes (Zelm::undoHeap); it counts what they hold, and a
  // test can make it run short. The program's boxes point to their frozen twins, so they may hold
  // blocks of it too.
  CountingHeap* heap = nullptr;
  // A command is under way; its change becomes a step named `label` when it ends.
  bool pending = false;
  bool labelFromHook = false;
  std::string label;
  // The command replaced the whole program (loaded new): the history starts again.
  bool programReplaced = false;
  // What the next pass of the loop shows in the status line after its redraw.
  std::string statusText;
};

// Before a command that can change the program; `label` names the step in German.
void BeginUndoStep(Zelm& z, std::string_view label);
// After it; `label` replaces the name given at the beginning unless a dialog named its own
// steps (empty: keep it).
void EndUndoStep(Zelm& z, std::string_view label = {});
// The hook for dialogs: called before each change, which becomes a step named `germanLabel`
// (a change made since the last call becomes a step of its own first).
void RecordUndoStep(Zelm& z, std::string_view germanLabel);
// Loading a program new: the history starts again after the command.
void NoteProgramReplaced(Zelm& z);
// The state now is the one last saved or loaded, when modified is clear.
void NoteSavedState(Zelm& z);
// Forgets every step.
void ClearUndoHistory(Zelm& z);

// Ctrl+Z and Ctrl+Y: back to the state before the last step, forward to the state after the
// next one. Without a step the warning tone sounds and nothing changes.
void Undo(Zelm& z);
void Redo(Zelm& z);

// Whether a command of the dispatch table can change the program, and the step's name for it;
// `releaseArea` is the screen area where its drag ended and `created` says whether the number of
// structograms grew.
bool ChangesProgram(Command command);
std::string_view UndoLabel(Command command, int clickKind, int releaseArea, bool created);

}  // namespace zelm
