// Carrying columns and lists to the waste bin, the clipboard or onto a box.
#include "edit/column_operations.h"

#include "edit/clipboard.h"
#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "edit/selection_highlight.h"
#include "edit/text_transfer.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// Both the answers of the question in DropOnClipboard and the choices that a left or right press
// makes without asking.
constexpr int kCopy = 1;
constexpr int kDrop = 2;

// True means RemoveColumn ran, even if it failed with a code, so EndDrag lays out again. A refused
// question gives false and leaves the code alone.
bool DropOnWasteBin(EditContext& ctx, StrukObject* head, bool columnOperation, ErrorCode& code) {
  int answer = 1;
  if (ctx.system().binConfirm) {
    answer =
        MessageBox(ctx.ui, 2, columnOperation ? edit_texts::kDeleteColumn : edit_texts::kDeleteList,
                   2, edit_texts::kYesNo);
  }
  if (answer != 1) return false;
  code = RemoveColumn(ctx, head, columnOperation);
  return true;
}

// True only for a cut: a copy leaves the tree as it was, so it returns false like a refusal and
// EndDrag requests no redraw.
bool DropOnClipboard(EditContext& ctx, StrukObject* head, bool columnOperation, int clickKind,
                     ErrorCode& code) {
  Clipboard& clipboard = ctx.state.clipboard;
  if (clipboard.Filled()) {
    ConfirmClipboardOverwrite(ctx);
    if (clipboard.Filled()) return false;
  }
  int choice = clickKind == kLongPressRight ? kDrop : kCopy;
  if (clickKind == kLongPressBoth) {
    choice = MessageBox(ctx.ui, 1, edit_texts::kListToClipboard, 1, edit_texts::kCopyDropButtons);
  }
  if (choice != kCopy && choice != kDrop) return false;
  // The copy is made before anything is removed, so when it fails the column is still in place and
  // the code tells why.
  ObjectPtr copy = CopyColumnFrom(ctx.struk, head, code);
  if (!copy) return false;
  FillClipboard(ctx, std::move(copy));
  if (choice == kCopy) return false;
  code = RemoveColumn(ctx, head, columnOperation);
  return true;
}

}  // namespace

ErrorCode RemoveColumn(EditContext& ctx, StrukObject* head, bool columnOperation) {
  const StrukObject* parent = head->parent;
  const ObjectKind parentKind = parent != nullptr ? parent->kind() : ObjectKind::kUndefined;
  const int columns = ColumnCountOf(parent);
  // Tested first, because a column operation on an IF with more than one column would otherwise
  // match the next condition and lose the whole branch.
  if (parentKind == ObjectKind::kIf) return DeleteColumnFrom(ctx.struk, head, false);
  if (columnOperation && columns > 1) return DeleteColumnFrom(ctx.struk, head, true);
  // Reached by list operations too: with three columns, a list dragged out of a PARALLEL leaves
  // two columns, while under a CASE it leaves three, one of them emptied.
  if (parentKind == ObjectKind::kParallel && columns > 1) {
    return DeleteColumnFrom(ctx.struk, head, true);
  }
  return DeleteColumnFrom(ctx.struk, head, false);
}

void MoveColumn(EditContext& ctx, int clickKind) {
  SetPointerShape(ctx.ui, PointerShapeId::kListDrag);
  const HitResult pressed = BoxAtScreen(ctx, ctx.ui.pointer.x, ctx.ui.pointer.y);
  if (pressed.hit == nullptr) {
    ShowNotSupported(ctx);
    SetPointerShape(ctx.ui, PointerShapeId::kArrow);
    WaitAllReleased(ctx.ui, ctx.areas);
    return;
  }
  if (pressed.hit->kind() == ObjectKind::kRoot) {
    ShowEditHint(ctx, edit_texts::kRootList);
    SetPointerShape(ctx.ui, PointerShapeId::kArrow);
    WaitAllReleased(ctx.ui, ctx.areas);
    return;
  }

  StrukObject* head = ColumnHead(pressed.hit);
  // Decided by the pressed box, not by the head: pressing a lower box of a CASE column with the
  // middle button is a list operation although the head is a branch head.
  const bool columnOperation = IsBranchHead(pressed.hit->kind());
  const Highlight highlight =
      ColumnHighlight(ctx, head, ColumnHeadCorner(ctx, pressed), columnOperation);
  ToggleHighlight(ctx, highlight);
  const int area = WaitAllReleased(ctx.ui, ctx.areas);
  // The second toggle takes the highlight away again. It comes before the drop, which may open a
  // message box or delete the boxes the highlight was computed from.
  ToggleHighlight(ctx, highlight);

  ErrorCode code = kOk;
  bool changed = false;
  switch (area) {
    case kAreaWasteBin:
      changed = DropOnWasteBin(ctx, head, columnOperation, code);
      break;
    case kAreaClipboard:
      changed = DropOnClipboard(ctx, head, columnOperation, clickKind, code);
      break;
    case kAreaWorkspace: {
      // The head's text, or for a FOR pressed at its head the text under the press point.
      const TextPart source = pressed.hit == head ? PartOfHit(pressed) : TextPart{head, false};
      changed = TransferText(ctx, source, ctx.ui.pointer.x, ctx.ui.pointer.y, code);
      break;
    }
    default:
      ShowNotSupported(ctx);
      break;
  }
  EndDrag(ctx, changed, code);
}

}  // namespace zelm
