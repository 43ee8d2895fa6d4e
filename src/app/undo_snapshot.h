#pragma once
// Snapshots of the program for the undo history, and a program restored from a snapshot. Taking
// a snapshot freezes what changed since the last one (app/undo_frozen.h): a structogram that did
// not change is the frozen one it was; a changed one shares every unchanged subtree with it.
// Restoring patches the program's structograms into the snapshot's frozen ones and lays out
// only what was patched.
#include "app/undo_history.h"
#include "model/error_code.h"
#include "model/heap.h"
#include "model/structogram_stack.h"

namespace zelm {

struct Zelm;

// The program of the stack: its name, each structogram, the active one; new frozen pieces are
// made in `heap`. False when memory ran short.
bool CaptureProgram(StructogramStack& stack, CountingHeap& heap, ProgramSnapshot& out) noexcept;

// Makes the program the one of `target`. Structograms that are already the target's stay as
// they are, the others are patched into it or built from it, and are laid out again as far as
// they were patched; a structogram the target lacks goes. The structogram shown afterwards is
// the first one patched or built, or else the target's active one; the scroll position stays
// when the same structogram is shown. On an error nothing has changed.
ErrorCode RestoreProgram(Zelm& z, const ProgramSnapshot& target);

}  // namespace zelm
