/*
 * Keeps a history of program snapshots and moves the program back and forth along it.
 * BeginUndoStep first commits a step that is still pending, makes sure the history has a baseline
 * and marks a new step as pending; EndUndoStep closes it, and a snapshot is pushed only when the
 * program differs from the current one. Undo and Redo commit what is open, restore the
 * neighbouring snapshot and only then move the position. The state between these calls lives in
 * z.undo. When a snapshot cannot be taken or restored, the history is dropped and the next
 * BeginUndoStep starts a new one.
 */
#include "app/undo_commands.h"

#include <new>
#include <string>

#include "app/undo_frozen.h"
#include "app/undo_snapshot.h"
#include "app/zelm.h"
#include "edit/call_stack.h"
#include "ui/area_table.h"
#include "ui/pointer.h"
#include "ui/sounds.h"

namespace zelm {
namespace {

// Code page 437: ü 0x81, ä 0x84, ö 0x94, Ä 0x8E.
constexpr std::string_view kUndoPrefix =
    "R\x81"
    "ckg\x84ngig: ";
constexpr std::string_view kRedoPrefix = "Wiederherstellen: ";
constexpr std::string_view kUnnamedChange =
    "\x8E"
    "nderung";

void DropHistory(Zelm& z) {
  z.undo.history.Clear();
  // The program's boxes hold the frozen pieces of the state they were in; they go too.
  for (StrukObject* root = z.stack.stackHead; root != nullptr; root = root->below) {
    ForgetTwins(root);
  }
  z.undo.pending = false;
  z.undo.labelFromHook = false;
}

// Adds the scroll position, which CaptureProgram is not given. z.undo.heap must be set, since it
// is dereferenced here.
bool Capture(Zelm& z, ProgramSnapshot& out) {
  if (!CaptureProgram(z.stack, *z.undo.heap, out)) return false;
  out.scrollX = z.view.sx;
  out.scrollY = z.view.sy;
  return true;
}

// The line starts from the program as it is now.
bool EnsureStarted(Zelm& z) {
  UndoHistory& history = z.undo.history;
  if (history.Started()) return true;
  ProgramSnapshot baseline;
  if (!Capture(z, baseline)) {
    DropHistory(z);
    return false;
  }
  try {
    // An unmodified program makes the baseline the saved state, so undoing back to it clears the
    // modified flag again.
    history.Start(std::move(baseline), !z.stack.modified);
  } catch (const std::bad_alloc&) {
    DropHistory(z);
    return false;
  }
  return true;
}

// Where the user is, kept with the state before the next change.
void RememberPlace(Zelm& z) {
  // The current snapshot was taken when the last step ended, and the user may have moved since.
  // Updating it makes an undo return to where the next change began. The active structogram is
  // kept as its index from the top of the stack: the third one gives 2.
  ProgramSnapshot* current = z.undo.history.Current();
  if (current == nullptr) return;
  int index = 0;
  for (const StrukObject* r = z.stack.stackHead; r != nullptr; r = r->below, ++index) {
    if (r == z.stack.active) current->active = index;
  }
  current->scrollX = z.view.sx;
  current->scrollY = z.view.sy;
}

// A program that differs from the current snapshot becomes a step named `label`.
void Commit(Zelm& z, std::string_view label) {
  UndoHistory& history = z.undo.history;
  if (!history.Started()) return;
  ProgramSnapshot now;
  if (!Capture(z, now)) {
    DropHistory(z);
    return;
  }
  // A command that was cancelled or changed nothing ends here and leaves no step.
  if (SameProgram(now, *history.Current())) return;
  try {
    now.label = label.empty() ? std::string(kUnnamedChange) : std::string(label);
    history.Push(std::move(now));
  } catch (const std::bad_alloc&) {
    DropHistory(z);
  }
}

void CommitPending(Zelm& z) {
  UndoState& u = z.undo;
  if (!u.pending) return;
  u.pending = false;
  u.labelFromHook = false;
  Commit(z, u.label);
}

void NothingToDo(Zelm& z) {
  if (z.hardware.warningTones) DoubleBeep(z.ui);
  z.view.redrawWorkspace = false;
}

// The call stack keeps only the entries whose structograms are still there.
void CutCallStack(Zelm& z) {
  CallStack& calls = z.edit.callStack;
  // Entry 0 is not checked. The first missing structogram cuts off everything above it too: with
  // depth 4 and entry 2 gone, depth becomes 2, even if entry 3 still exists.
  for (int k = 1; k < calls.depth; ++k) {
    if (FindStructogram(z.stack, calls.entries[k].name.view()) == nullptr) {
      calls.depth = k;
      return;
    }
  }
}

// Back to the state before the last step, or forward to the state after the next one.
void Go(Zelm& z, bool back) {
  UndoState& u = z.undo;
  // Comes before the unnamed commit below, so that an open step is stored under its own label.
  CommitPending(z);
  // A change that reached the program outside a recorded command is a step of its own.
  if (u.history.Started()) Commit(z, kUnnamedChange);
  const ProgramSnapshot* target = back ? u.history.Previous() : u.history.Next();
  if (target == nullptr) {
    NothingToDo(z);
    return;
  }
  // A label belongs to the snapshot that its change produced. Between A and B the label is the one
  // stored with B: undo reads it from the current snapshot, redo from the target.
  const std::string label = back ? u.history.Current()->label : target->label;
  ErrorCode code = kOk;
  try {
    code = RestoreProgram(z, *target);
  } catch (const std::bad_alloc&) {
    code = kStrukCreateFailed;
  }
  if (code != kOk) {
    // After a failed restore the program may match no snapshot, so the history is dropped instead
    // of being moved.
    z.ui.lastError = code;
    DropHistory(z);
    z.view.redrawAll = true;
    return;
  }
  if (back) {
    u.history.StepBack();
  } else {
    u.history.StepForward();
  }
  CutCallStack(z);
  // Derived from the position in the history, so undoing past a save marks the program as modified
  // and returning to the saved state clears it.
  z.stack.modified = !u.history.AtSaved();
  z.view.redrawAll = true;
  if (z.system.extraHelp) u.statusText = std::string(back ? kUndoPrefix : kRedoPrefix) + label;
}

}  // namespace

void BeginUndoStep(Zelm& z, std::string_view label) {
  UndoState& u = z.undo;
  CommitPending(z);
  // Without a baseline no step is opened; the command still runs, but it cannot be undone.
  if (!EnsureStarted(z)) return;
  RememberPlace(z);
  u.pending = true;
  u.labelFromHook = false;
  u.label = label;
}

void EndUndoStep(Zelm& z, std::string_view label) {
  UndoState& u = z.undo;
  // Steps do not reach across a replaced program: the history starts again with the new one as its
  // baseline, and a pending step is discarded.
  if (u.programReplaced) {
    u.programReplaced = false;
    DropHistory(z);
    EnsureStarted(z);
    return;
  }
  // A label set through RecordUndoStep describes the change more closely and wins over the one
  // given here.
  if (u.pending && !u.labelFromHook && !label.empty()) u.label = label;
  CommitPending(z);
}

void RecordUndoStep(Zelm& z, std::string_view germanLabel) {
  BeginUndoStep(z, germanLabel);
  // Set after BeginUndoStep, which clears it, and only when a step was really opened.
  z.undo.labelFromHook = z.undo.pending;
}

void NoteProgramReplaced(Zelm& z) { z.undo.programReplaced = true; }

void NoteSavedState(Zelm& z) {
  // A program that is still marked as modified was not saved, so the saved position stays where it
  // was.
  if (!z.stack.modified) z.undo.history.MarkSaved();
}

void ClearUndoHistory(Zelm& z) {
  // Unlike EndUndoStep after a replaced program, this takes no new baseline.
  DropHistory(z);
  z.undo.programReplaced = false;
  z.undo.statusText.clear();
}

void Undo(Zelm& z) { Go(z, true); }
void Redo(Zelm& z) { Go(z, false); }

// Lists commands that can change the program; whether one did is settled by the comparison in
// Commit.
bool ChangesProgram(Command command) {
  switch (command) {
    case Command::kInsertSymbol:
    case Command::kStackDialog:
    case Command::kClipboard:
    case Command::kLoad:
    case Command::kObjectOperation:
    case Command::kListOperation:
    case Command::kWorkspaceClick:
    case Command::kOpenProcedure:
    case Command::kCallStackBack:
    case Command::kDeleteProgram:
    case Command::kEditProgramName:
      return true;
    default:
      return false;
  }
}

// clickKind matters only for the workspace click, releaseArea for object and list operations, and
// created for opening a procedure. The views point to literals in code page 437, so they stay
// valid.
std::string_view UndoLabel(Command command, int clickKind, int releaseArea, bool created) {
  switch (command) {
    case Command::kInsertSymbol:
      return "Objekt einf\x81gen";
    case Command::kStackDialog:
      return "Struktogramm-Stapel";
    case Command::kClipboard:
      return "Einf\x81gen aus dem Klemmbrett";
    case Command::kLoad:
      return "Dazuladen";
    case Command::kObjectOperation:
      if (releaseArea == kAreaWasteBin) return "Objekt l\x94schen";
      if (releaseArea == kAreaClipboard) return "Objekt ausschneiden";
      // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
      // b and e of the next part would be read as part of the character code.
      return "Text \x81"
             "bertragen";
    case Command::kListOperation:
      if (releaseArea == kAreaWasteBin) return "Spalte l\x94schen";
      if (releaseArea == kAreaClipboard) return "Spalte ablegen";
      return "Text \x81"
             "bertragen";
    case Command::kWorkspaceClick:
      return clickKind == kClickRight ? "Textattribute" : "Name und Text";
    case Command::kOpenProcedure:
      return created ? "Struktogramm erzeugen" : "Aufruf umbenennen";
    case Command::kCallStackBack:
      return "Zur\x81"
             "ck aus der Prozedur";
    case Command::kDeleteProgram:
      return "Gesamtprogramm l\x94schen";
    case Command::kEditProgramName:
      return "Programm-Name";
    default:
      return kUnnamedChange;
  }
}

}  // namespace zelm
