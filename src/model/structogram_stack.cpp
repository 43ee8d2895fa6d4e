// The structogram stack: the chain of ROOTs, the active one and the program's names.
#include "model/structogram_stack.h"

#include "model/tree_3d.h"

namespace zelm {

// The ROOTs hang together by `below`, so freeing from stackHead takes the whole chain.
StructogramStack::~StructogramStack() { FreeDetached(stackHead); }

void SetActive(StructogramStack& stack, StrukObject* root) {
  stack.active = root;
  // The name is copied into activeName; renaming the ROOT later does not reach that copy until
  // SetActive runs again.
  const ObjectName* name = root != nullptr ? root->record.Name() : nullptr;
  stack.activeName = name != nullptr ? name->view() : std::string_view();
}

StrukObject* CreateStack(StrukContext& ctx, StructogramStack& stack, ErrorCode& code) {
  // The new ROOT is complete before the old chain is freed, so a failure leaves the stack
  // untouched.
  ObjectPtr root = CreateObject(ctx, ObjectKind::kRoot, code);
  if (!root) return nullptr;
  FreeDetached(stack.stackHead);
  stack.stackHead = root.release();
  SetActive(stack, stack.stackHead);
  return stack.stackHead;
}

StrukObject* NewProcedure(StrukContext& ctx, StructogramStack& stack, std::string_view name,
                          ErrorCode& code) {
  StrukObject* last = ColumnLast(stack.stackHead);
  StrukObject* root = InsertBelow(ctx, last, ObjectKind::kRoot, code);
  // Name() cannot be null here, because a box created as kRoot holds RootFields. The new ROOT is
  // not made active.
  if (root != nullptr) *root->record.Name() = name;
  return root;
}

StrukObject* FindStructogram(const StructogramStack& stack, std::string_view name) {
  for (StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    const ObjectName* rootName = root->record.Name();
    if (rootName != nullptr && rootName->view() == name) return root;
  }
  return nullptr;
}

ErrorCode DeleteStructogram(StrukContext& ctx, StructogramStack& stack, StrukObject* root) {
  if (root == nullptr) return kOk;
  // stackHead moves on first, since DeleteObject frees this ROOT when another follows it. A sole
  // ROOT stays stackHead, because the unforced deletion resets it in place.
  if (root == stack.stackHead && root->below != nullptr) stack.stackHead = root->below;
  ErrorCode code = DeleteObject(ctx, false, root);

  StrukObject* head = stack.stackHead;
  if (head == nullptr) return code;
  // A ROOT gets a child column when it is created, so a head without one has just been reset to
  // UNDEFINED by DeleteObject.
  if (head->firstChild == nullptr) {
    // The last structogram was reset: make it a fresh, empty one.
    const ErrorCode initCode = InitRecord(ctx, head, ObjectKind::kRoot);
    ErrorCode appendCode = kOk;
    AppendColumn(ctx, head, ObjectKind::kUndefined, appendCode);
    if (code == kOk) code = initCode != kOk ? initCode : appendCode;
    // The layout hook works on stack.active, so the head has to be active before the call.
    SetActive(stack, head);
    if (stack.hooks.layoutActive) stack.hooks.layoutActive(true);
  }
  SetActive(stack, head);
  if (stack.hooks.resetScroll) stack.hooks.resetScroll();
  return code;
}

ErrorCode DeleteAllButFirst(StrukContext& ctx, StructogramStack& stack) {
  if (stack.stackHead == nullptr) return kOk;
  // Each pass deletes the neighbour of the head, so `below` is read anew: with A, B, C first B
  // goes, then C.
  while (StrukObject* next = stack.stackHead->below) {
    // Done before the deletion, so that `active` does not point to a freed box.
    if (next == stack.active) SetActive(stack, stack.stackHead);
    const ErrorCode code = DeleteObject(ctx, true, next);
    if (code != kOk) return code;
  }
  return kOk;
}

ErrorCode ResetProgram(StrukContext& ctx, StructogramStack& stack) {
  ErrorCode code = DeleteAllButFirst(ctx, stack);
  if (code == kOk) stack.modified = true;
  const ErrorCode resetCode = DeleteStructogram(ctx, stack, stack.stackHead);
  if (code == kOk) code = resetCode;
  if (stack.hooks.layoutActive) stack.hooks.layoutActive(true);
  stack.programName = "OHNE_NAME";
  return code;
}

ErrorCode UnlinkStructogram(StructogramStack& stack, StrukObject* root, ObjectPtr& detached) {
  if (root == nullptr || (root->above == nullptr && root->below == nullptr)) {
    return kTreeUnlinkNull;
  }
  // `below` is read while root is still linked; the next ROOT becomes the head.
  if (root == stack.stackHead) stack.stackHead = root->below;
  return UnlinkNode(root, detached);
}

ErrorCode LinkStructogramAbove(StructogramStack& stack, ObjectPtr&& root, StrukObject* target) {
  if (!root || target == nullptr) return kTreeLinkNull;
  // Kept as a plain pointer because `root` is empty after the move.
  StrukObject* added = root.get();
  const ErrorCode code = LinkAbove(std::move(root), target);
  if (code == kOk && target == stack.stackHead) stack.stackHead = added;
  return code;
}

ErrorCode LinkStructogramBelow(StructogramStack&, ObjectPtr&& root, StrukObject* target) {
  // A ROOT placed below another one cannot become the first, so stackHead needs no update.
  return LinkBelow(std::move(root), target);
}

int StructogramCount(const StructogramStack& stack) { return ColumnLength(stack.stackHead); }

StrukObject* StructogramAt(const StructogramStack& stack, int k) {
  if (k < 0) return nullptr;
  StrukObject* root = stack.stackHead;
  for (; root != nullptr && k > 0; --k) root = root->below;
  return root;
}

std::vector<ObjectPtr> DetachStructograms(StructogramStack& stack) {
  std::vector<ObjectPtr> roots;
  // With the room reserved, emplace_back does not reallocate in the loop below, so no exception
  // can strike while the chain is half taken apart.
  roots.reserve(static_cast<std::size_t>(StructogramCount(stack)));
  StrukObject* root = stack.stackHead;
  stack.stackHead = nullptr;
  stack.active = nullptr;
  stack.activeName = std::string_view();
  while (root != nullptr) {
    StrukObject* next = root->below;
    // Each ObjectPtr frees whatever its box reaches through `below`. Without cutting the links,
    // the first would free the entire chain and the others would free it again.
    root->above = nullptr;
    root->below = nullptr;
    roots.emplace_back(root);
    root = next;
  }
  return roots;
}

void AttachStructograms(StructogramStack& stack, std::vector<ObjectPtr>&& roots) noexcept {
  StrukObject* last = ColumnLast(stack.stackHead);
  for (ObjectPtr& owned : roots) {
    if (!owned) continue;
    StrukObject* root = owned.release();
    root->above = last;
    root->below = nullptr;
    if (last != nullptr) {
      last->below = root;
    } else {
      stack.stackHead = root;
    }
    last = root;
  }
  // The entries were released to the chain, so clearing the vector frees no box.
  roots.clear();
  // If nothing was attached to an empty stack, this sets active to null and empties activeName.
  SetActive(stack, stack.stackHead);
}

}  // namespace zelm
