#pragma once
// Snapshots of the program for the undo history: every structogram that differs from the
// previous snapshot's in what the structogram file holds of it (the tree, kinds, texts, names,
// sizes and flags) copied into a blob of its own; and a program restored from a snapshot. Only
// the structograms that differ get new blobs or are copied back; the others are shared with the
// previous snapshot and kept as they are in the stack.
#include "app/undo_history.h"
#include "model/error_code.h"
#include "model/heap.h"
#include "model/structogram_stack.h"

namespace zelm {

struct Zelm;

// The program of the stack: its name, each structogram, the active one. A structogram equal to
// one of `previous` shares its blob; the others get lent blobs. False when memory ran short.
bool CaptureProgram(const StructogramStack& stack, const ProgramSnapshot* previous,
                    ProgramSnapshot& out) noexcept;
// Before the program changes: every lent blob of the snapshot, which must be the program's,
// takes a copy, made in `heap`. False when memory ran short.
bool MaterializeProgram(const StructogramStack& stack, CountingHeap& heap,
                        const DefaultTexts& defaults, ProgramSnapshot& snapshot) noexcept;

// Makes the program the one of `target`, given that the program is now the one of `current`:
// structograms whose blobs both hold stay as they are, the others take the trees of the
// target's blobs (which are lent to them from then on) and are laid out; a structogram that goes
// hands its tree to the current snapshot's blob when that was lent. Nothing is copied. The
// structogram shown afterwards is the first one copied, or else the target's active one; the scroll
// position stays when the same structogram is shown. On an error nothing has changed.
ErrorCode RestoreProgram(Zelm& z, ProgramSnapshot& current, const ProgramSnapshot& target);

}  // namespace zelm
