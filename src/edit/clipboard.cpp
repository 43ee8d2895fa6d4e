// The clipboard: pasting its content, emptying it, and the question before it is overwritten.
#include "edit/clipboard.h"

#include "edit/edit_context.h"
#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "layout/layout.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// Under a CASE a pasted column needs an XCASE head: an XIF becomes one, any other first box
// gets a new one above it. Works on the detached chain, so a failure changes nothing.
ErrorCode GiveCaseHead(EditContext& ctx, ObjectPtr& chain) {
  StrukObject* first = chain.get();
  if (first->kind() == ObjectKind::kXCase) return kOk;
  if (first->kind() == ObjectKind::kXIf) {
    first->record.kind = ObjectKind::kXCase;
    MarkLayoutChanged(first);
    return kOk;
  }
  ErrorCode code = kOk;
  ObjectPtr head = CreateObject(ctx.struk, ObjectKind::kXCase, code);
  if (!head) return code;
  StrukObject* newHead = head.get();
  code = LinkAbove(std::move(head), first);
  if (code != kOk) return code;
  // The chain now starts at the new head.
  chain.release();
  chain.reset(newHead);
  return kOk;
}

}  // namespace

void EmptyClipboard(EditContext& ctx) {
  ctx.state.clipboard.content.reset();
  DrawClipboardIcon(ctx.screen);
}

void FillClipboard(EditContext& ctx, ObjectPtr chain) {
  ctx.state.clipboard.content = std::move(chain);
  DrawClipboardIcon(ctx.screen);
}

void ConfirmClipboardOverwrite(EditContext& ctx) {
  if (!ctx.state.clipboard.Filled()) return;
  int answer = 1;
  if (ctx.system().clipboardConfirm) {
    const ScreenGeometry& g = ctx.view().geometry;
    answer = AskAt(ctx, g.WorkspaceX() + 20, g.WorkspaceY() + g.WorkspaceHeight() - 120,
                   ScreenBounds(ctx), 2, edit_texts::kClipboardOccupied, 2, edit_texts::kYesCancel);
  }
  if (answer == 1) EmptyClipboard(ctx);
}

void PasteClipboard(EditContext& ctx, int clickKind) {
  Clipboard& clipboard = ctx.state.clipboard;
  if (!clipboard.Filled()) {
    NoRedraw(ctx);
    return;
  }
  Ui& ui = ctx.ui;
  SetPointerShape(
      ui, clickKind == kLongPressBoth ? PointerShapeId::kListDrag : PointerShapeId::kObjectDrag);
  WaitAllReleased(ui, ctx.areas);
  const int x = ui.pointer.x;
  const int y = ui.pointer.y;
  const HitResult hit = DropTarget(ctx, x, y);
  auto end = [&] { SetPointerShape(ui, PointerShapeId::kArrow); };

  if (hit.hit == nullptr) {
    const AreaRect& bin = ctx.areas.entries[kAreaWasteBin - 1];
    if (InRect(bin.x, bin.y, bin.width, bin.height, x, y)) {
      int answer = 1;
      if (ctx.system().binConfirm) {
        answer = MessageBox(ui, 2, edit_texts::kDeleteClipboard, 2, edit_texts::kYesNo);
      }
      if (answer == 1) EmptyClipboard(ctx);
    } else {
      ShowNotSupported(ctx);
    }
    NoRedraw(ctx);
    return end();
  }
  StrukObject* target = hit.hit;
  if (target->kind() == ObjectKind::kRoot) {
    ShowInsertOnRoot(ctx);
    return end();
  }
  StrukObject* parent = target->parent;
  const bool newColumn = clickKind == kLongPressBoth;
  if (newColumn && !TakesColumns(parent)) {
    ShowColumnOperatorError(ctx);
    return end();
  }
  if (newColumn && ColumnCountOf(parent) >= kMaxColumns) {
    StoreError(ctx, kStrukCreateFailed);
    NoRedraw(ctx);
    return end();
  }

  // The content goes into the tree; an identical copy stays in the clipboard.
  ErrorCode code = kOk;
  ObjectPtr copy = CopyColumnFrom(ctx.struk, clipboard.content.get(), code);
  if (!copy) {
    StoreError(ctx, code);
    NoRedraw(ctx);
    return end();
  }
  ObjectPtr content = std::move(clipboard.content);
  clipboard.content = std::move(copy);

  if (newColumn) {
    const bool underCase = parent->kind() == ObjectKind::kCase;
    if (underCase) code = GiveCaseHead(ctx, content);
    StrukObject* first = content.get();
    if (code == kOk) code = LinkColumnAfter(std::move(content), ColumnHead(target));
    if (code == kOk && !underCase && IsBranchHead(first->kind())) {
      code = DeleteObject(ctx.struk, true, first);
    }
  } else {
    StrukObject* first = content.get();
    // Nothing goes above a branch head: above one means at the top of its branch.
    if (clickKind == kLongPressRight && IsBranchHead(target->kind()) && target->below != nullptr) {
      target = target->below;
    }
    code = clickKind == kLongPressRight ? LinkAbove(std::move(content), target)
                                        : LinkBelow(std::move(content), target);
    if (code == kOk && IsBranchHead(first->kind())) code = DeleteObject(ctx.struk, true, first);
    if (code == kOk && target->kind() == ObjectKind::kUndefined) {
      code = DeleteObject(ctx.struk, true, target);
    }
  }
  FinishChange(ctx, code);
  DrawClipboardIcon(ctx.screen);
  end();
}

}  // namespace zelm
