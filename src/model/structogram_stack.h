#pragma once
// StructogramStack: the program, a chain of ROOT boxes (the first is the main program) linked by
// above/below, with the active structogram, its name, the program name and the modified flag.
// The stack owns its ROOTs. Laying out and scrolling belong to the layers above; the stack calls
// them through the hooks that the application installs.
#include <functional>
#include <string_view>
#include <vector>

#include "model/error_code.h"
#include "model/short_string.h"
#include "model/struk_object.h"
#include "model/struk_u.h"

namespace zelm {

struct StackHooks {
  std::function<void(bool remeasure)> layoutActive;  // lays out stack.active
  std::function<void()> resetScroll;                 // workspace scroll to the top left corner
};

struct StructogramStack {
  StructogramStack() = default;
  StructogramStack(const StructogramStack&) = delete;
  StructogramStack& operator=(const StructogramStack&) = delete;
  ~StructogramStack();

  StrukObject* stackHead = nullptr;  // first ROOT; never null while the program runs
  StrukObject* active = nullptr;     // the ROOT shown in the workspace
  ObjectName activeName;
  ObjectName programName{"UNBEKANNT"};
  bool modified = false;
  StackHooks hooks;
};

// Makes stackHead a new ROOT with one UNDEFINED (an old chain is freed) and makes it active.
StrukObject* CreateStack(StrukContext& ctx, StructogramStack& stack, ErrorCode& code);
// A new ROOT below the last one, named `name` (cut to 32 characters).
StrukObject* NewProcedure(StrukContext& ctx, StructogramStack& stack, std::string_view name,
                          ErrorCode& code);
// The first ROOT from stackHead down whose name equals `name` exactly; null if none.
StrukObject* FindStructogram(const StructogramStack& stack, std::string_view name);
// Removes one structogram and makes stackHead active; the last one left is reset to an empty
// structogram named "OHNE_NAME" instead. Null: nothing happens.
ErrorCode DeleteStructogram(StrukContext& ctx, StructogramStack& stack, StrukObject* root);
// Deletes, with force, the ROOT below stackHead until stackHead is the only one; stops at the
// first error. An active structogram that goes is replaced by stackHead.
ErrorCode DeleteAllButFirst(StrukContext& ctx, StructogramStack& stack);
// The model steps of deleting the whole program once the user agreed: DeleteAllButFirst (modified
// set when it succeeded), the first structogram reset, a layout, programName "OHNE_NAME".
// Returns DeleteAllButFirst's code for the caller to report; the caller requests the redraw.
ErrorCode ResetProgram(StrukContext& ctx, StructogramStack& stack);

// Reordering for the stack dialog; they keep stackHead right.
// Takes a ROOT out of the chain (never the only one: 1505 then).
ErrorCode UnlinkStructogram(StructogramStack& stack, StrukObject* root, ObjectPtr& detached);
// Puts a detached ROOT directly above / below a ROOT of the chain.
ErrorCode LinkStructogramAbove(StructogramStack& stack, ObjectPtr&& root, StrukObject* target);
ErrorCode LinkStructogramBelow(StructogramStack& stack, ObjectPtr&& root, StrukObject* target);
// Number of ROOTs and the ROOT at 0-based index k (null beyond the end).
int StructogramCount(const StructogramStack& stack);
StrukObject* StructogramAt(const StructogramStack& stack, int k);
// Makes a ROOT of the chain active and copies its name to activeName.
void SetActive(StructogramStack& stack, StrukObject* root);

// Exchanging the whole chain at once, for restoring a program kept elsewhere.
// Takes every ROOT out of the chain, each on its own, in stack order; the stack holds no
// structogram afterwards (stackHead and active null) until AttachStructograms. The vector is
// sized before anything is unlinked, so a failure to get its memory leaves the stack as it was.
std::vector<ObjectPtr> DetachStructograms(StructogramStack& stack);
// Links detached ROOTs, in order, as the chain of a stack that holds none; the first becomes
// stackHead and active. Null entries are skipped.
void AttachStructograms(StructogramStack& stack, std::vector<ObjectPtr>&& roots) noexcept;

}  // namespace zelm
