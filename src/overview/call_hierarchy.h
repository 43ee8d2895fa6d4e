#pragma once
// The call hierarchy ("Baumübersicht"): for every structogram of the program, which structograms
// call it, which it calls and which called procedures exist as no structogram. It is computed
// from the procedure-call boxes into an n × n call matrix and one list of unknown names per
// structogram, written as a listing of text lines and shown in the full-screen editor; the
// listing is discarded afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "model/structogram_stack.h"
#include "model/text_lines.h"

namespace zelm {

struct OverviewContext;

// The matrix takes n × n bytes: 2000 structograms take 4 MB, and the listing of such a program
// can hold millions of lines. Beyond this the hierarchy is refused with a message.
inline constexpr int kHierarchyMaxStructograms = 2000;

// The calls of a program; structograms are numbered 0 … n − 1 in stack order.
struct CallMatrix {
  int n = 0;
  std::vector<std::uint8_t> calls;  // [caller * n + callee] = 1 when the caller calls the callee
  // Per structogram: the distinct called names that match no structogram, in order of their
  // first occurrence.
  std::vector<std::vector<std::string>> unknown;

  bool Calls(int caller, int callee) const {
    return calls[static_cast<std::size_t>(caller) * n + callee] != 0;
  }
};

enum class HierarchyStatus {
  kComplete,
  kTooMany,    // more than kHierarchyMaxStructograms structograms: nothing computed
  kNoMemory,   // the matrix could not be had: nothing computed
  kIncomplete  // the listing ran out of memory and holds only what was written before
};

// Collects the calls of every structogram. kComplete, kTooMany or kNoMemory.
HierarchyStatus ComputeCallMatrix(const StructogramStack& stack, CallMatrix& matrix);
// Writes the listing of a computed matrix into `listing` (freed first), from the listing's
// heap. kComplete, or kIncomplete when the heap refused a line.
HierarchyStatus WriteCallListing(const StructogramStack& stack, const CallMatrix& matrix,
                                 TextLines& listing);

inline constexpr const char* kHierarchyNoMemory =
    "Nicht genug Speicher f\x81r|Baum\x81"
    "bersicht!";
inline constexpr const char* kHierarchyIncomplete =
    "Nicht genug Speicher zur Ausgabe|der Baum\x81"
    "bersicht!||Die folgende Liste ist NICHT|"
    "vollst\x84ndig!";
inline constexpr const char* kHierarchyTooMany =
    "|Zu viele Struktogramme f\x81r|die Baum\x81"
    "bersicht!|H\x94"
    "chstens 2000 sind m\x94glich.";

// Computes and shows the hierarchy in the editor, with the messages above on failure; frees
// everything before it returns.
void ShowCallHierarchy(OverviewContext& ctx);

}  // namespace zelm
