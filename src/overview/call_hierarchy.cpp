// The call hierarchy: the call matrix, the unknown names and the listing shown in the editor.
#include "overview/call_hierarchy.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>

#include "overview/overview_context.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// Every procedure call of a structogram, at any depth. The tree is walked with a stack of its
// own so that a deeply nested file cannot exhaust the call stack.
// Pushes the child columns of a node so that the leftmost is taken first.
void PushColumns(const StrukObject* node, std::vector<const StrukObject*>& pending) {
  const std::size_t first = pending.size();
  for (const StrukObject* col = node->firstChild; col != nullptr; col = col->rightColumn) {
    pending.push_back(col);
  }
  std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
}

// Every procedure call of a structogram at any depth, in reading order: a box, then its columns
// from left to right, each from top to bottom, then the box below. The tree is walked with a
// stack of its own so that a deeply nested file cannot exhaust the call stack.
template <typename Visit>
void ForEachCall(const StrukObject* root, Visit visit) {
  std::vector<const StrukObject*> pending;
  PushColumns(root, pending);
  while (!pending.empty()) {
    const StrukObject* node = pending.back();
    pending.pop_back();
    if (node->below != nullptr) pending.push_back(node->below);
    if (node->kind() == ObjectKind::kProcedure) {
      const ObjectName* name = node->record.Name();
      if (name != nullptr) visit(name->view());
    }
    PushColumns(node, pending);
  }
}

std::string_view NameOf(const StrukObject* root) {
  const ObjectName* name = root->record.Name();
  return name != nullptr ? name->view() : std::string_view();
}

// Appends lines after the last one without walking the text each time.
class ListingWriter {
 public:
  explicit ListingWriter(TextLines& text) : text_(text) {}
  bool Line(std::string_view a, std::string_view b = {}) {
    if (failed_) return false;
    std::string line(a);
    line.append(b);
    LineNode* node = text_.InsertLineAfter(last_, line);
    if (node == nullptr) {
      failed_ = true;
      return false;
    }
    last_ = node;
    return true;
  }
  bool failed() const { return failed_; }

 private:
  TextLines& text_;
  LineNode* last_ = nullptr;
  bool failed_ = false;
};

}  // namespace

HierarchyStatus ComputeCallMatrix(const StructogramStack& stack, CallMatrix& matrix) {
  std::vector<const StrukObject*> roots;
  for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below) {
    if (static_cast<int>(roots.size()) >= kHierarchyMaxStructograms)
      return HierarchyStatus::kTooMany;
    roots.push_back(r);
  }
  const int n = static_cast<int>(roots.size());
  try {
    matrix.n = n;
    matrix.calls.assign(static_cast<std::size_t>(n) * n, 0);
    matrix.unknown.assign(n, {});
    // The first structogram of each name is the one a call reaches.
    std::unordered_map<std::string_view, int> index;
    index.reserve(n);
    for (int k = 0; k < n; ++k) index.emplace(NameOf(roots[k]), k);
    for (int c = 0; c < n; ++c) {
      std::vector<std::string>& unknown = matrix.unknown[c];
      ForEachCall(roots[c], [&](std::string_view name) {
        const auto found = index.find(name);
        if (found != index.end()) {
          matrix.calls[static_cast<std::size_t>(c) * n + found->second] = 1;
          return;
        }
        for (const std::string& u : unknown) {
          if (u == name) return;
        }
        unknown.emplace_back(name);
      });
    }
  } catch (const std::bad_alloc&) {
    matrix = CallMatrix{};
    return HierarchyStatus::kNoMemory;
  }
  return HierarchyStatus::kComplete;
}

HierarchyStatus WriteCallListing(const StructogramStack& stack, const CallMatrix& matrix,
                                 TextLines& listing) {
  FreeText(listing);
  std::vector<const StrukObject*> roots;
  for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below) roots.push_back(r);
  const int n = matrix.n;
  ListingWriter out(listing);
  out.Line("");
  out.Line("Programm : ", stack.programName.view());
  out.Line("");
  for (int k = 0; k < n && !out.failed(); ++k) {
    out.Line("Prozedur : ", NameOf(roots[k]));
    out.Line("\twird aufgerufen von :");
    for (int i = 0; i < n; ++i) {
      if (matrix.Calls(i, k)) out.Line("\t\t", NameOf(roots[i]));
    }
    out.Line("\truft auf :");
    for (int j = 0; j < n; ++j) {
      if (matrix.Calls(k, j)) out.Line("\t\t", NameOf(roots[j]));
    }
    if (!matrix.unknown[k].empty()) {
      out.Line("\truft unbekannte Prozeduren auf :");
      for (const std::string& name : matrix.unknown[k]) out.Line("\t\t", name);
    }
    out.Line("");
  }
  return out.failed() ? HierarchyStatus::kIncomplete : HierarchyStatus::kComplete;
}

void ShowCallHierarchy(OverviewContext& ctx) {
  Ui& ui = ctx.ui;
  CallMatrix matrix;
  const HierarchyStatus computed = ComputeCallMatrix(ctx.stack(), matrix);
  if (computed == HierarchyStatus::kTooMany) {
    ShowNotice(ui, kHierarchyTooMany);
    return;
  }
  if (computed == HierarchyStatus::kNoMemory) {
    ShowNotice(ui, kHierarchyNoMemory);
    return;
  }
  TextLines listing(ctx.struk.heap);
  const HierarchyStatus written = WriteCallListing(ctx.stack(), matrix, listing);
  if (written == HierarchyStatus::kIncomplete) {
    if (listing.IsNull()) {
      ShowNotice(ui, kHierarchyNoMemory);
      return;
    }
    ShowNotice(ui, kHierarchyIncomplete);
  }
  matrix = CallMatrix{};
  if (!ctx.hooks.listingEditor.run) {
    if (ctx.hooks.unavailable) ctx.hooks.unavailable();
    return;
  }
  EditTextArgs args;  // line 1, column 1; 72 × 17 with the status line and a backup copy
  EditText(ctx.hooks.listingEditor, listing, args);
  FreeText(listing);
}

}  // namespace zelm
