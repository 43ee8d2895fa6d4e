#pragma once
// The call stack: where the user came from when a procedure call was opened. Entries hold the
// name of the structogram that was left and its scroll position, never references, so that a
// structogram deleted or renamed meanwhile is noticed on the way back. The depth starts at 1
// (the base, no entry); at most kCallStackLimit - 1 entries are held.
#include <array>
#include <cstdint>

#include "model/short_string.h"

namespace zelm {

struct EditContext;

inline constexpr int kCallStackLimit = 32;

struct CallStackEntry {
  ObjectName name;
  std::int32_t scrollX = 0;
  std::int32_t scrollY = 0;
};

struct CallStack {
  // Entry n (1 .. kCallStackLimit - 1) is the one pushed at depth n; index 0 stays unused.
  std::array<CallStackEntry, kCallStackLimit> entries{};
  int depth = 1;
};

// Back to the base depth (a program loaded as new).
inline void ResetCallStack(CallStack& stack) { stack.depth = 1; }

// Double click left on the workspace: opens the structogram that the PROCEDURE box under the
// pointer calls; a missing one can be created from the call or chosen from the stack.
void OpenProcedure(EditContext& ctx);
// Double click right on the workspace: back to the structogram of the last entry.
void BackFromProcedure(EditContext& ctx);

}  // namespace zelm
