// Moving, copying, cutting and deleting single boxes by drag and drop, and the editor call for
// box texts.
#include "edit/object_operations.h"

#include "edit/clipboard.h"
#include "edit/column_operations.h"
#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "edit/selection_highlight.h"
#include "edit/text_transfer.h"
#include "model/struk_u.h"
#include "ui/drawing.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// The editor window of box texts: 72 × 17 cells inside a frame at the workspace's corner.
constexpr int kEditorFrameX = 55;
constexpr int kEditorFrameY = 16;
constexpr int kEditorLeft = 56;
constexpr int kEditorTop = 17;
constexpr int kEditorRight = 632;
constexpr int kEditorBottom = 190;

bool DropOnWasteBin(EditContext& ctx, StrukObject* box, ErrorCode& code) {
  if (box->kind() == ObjectKind::kRoot) {
    ShowEditHint(ctx, edit_texts::kRootToBin);
    return false;
  }
  int answer = 1;
  if (ctx.system().binConfirm) {
    answer = MessageBox(ctx.ui, 2, edit_texts::kDeleteObject, 2, edit_texts::kYesNo);
  }
  if (answer != 1) return false;
  code = DeleteObject(ctx.struk, false, box);
  return true;
}

bool DropOnClipboard(EditContext& ctx, StrukObject* box, int clickKind, ErrorCode& code) {
  // The refusals come before the question about the old content: a refused copy must not cost
  // the clipboard what it holds.
  if (IsBranchHead(box->kind())) {
    ShowEditHint(ctx, edit_texts::kBranchHeadAlone);
    return false;
  }
  if (box->kind() == ObjectKind::kRoot) {
    ShowEditHint(ctx, edit_texts::kRootToClipboard);
    return false;
  }
  Clipboard& clipboard = ctx.state.clipboard;
  if (clipboard.Filled()) {
    ConfirmClipboardOverwrite(ctx);
    if (clipboard.Filled()) return false;
  }
  ObjectPtr copy = CopyObject(ctx.struk, box, code);
  if (!copy) return false;
  FillClipboard(ctx, std::move(copy));
  if (clickKind != kLongPressRight) return false;
  code = DeleteObject(ctx.struk, false, box);
  return true;
}

}  // namespace

void MoveObject(EditContext& ctx, int clickKind) {
  const HitResult source = BoxAtScreen(ctx, ctx.ui.pointer.x, ctx.ui.pointer.y);
  // Where nothing is picked up the gesture still ends with its release, so that the button
  // held down is not taken for the next action.
  if (source.hit == nullptr) {
    ShowNotSupported(ctx);
    WaitAllReleased(ctx.ui, ctx.areas);
    return;
  }
  const ObjectKind kind = source.hit->kind();
  if (kind == ObjectKind::kUndefined) {
    NoRedraw(ctx);
    WaitAllReleased(ctx.ui, ctx.areas);
    return;
  }
  if (IsBranchHead(kind)) {
    MoveColumn(ctx, clickKind);
    return;
  }

  SetPointerShape(ctx.ui, PointerShapeId::kObjectDrag);
  const Highlight highlight = BoxHighlight(ctx, source);
  ToggleHighlight(ctx, highlight);
  const int area = clickKind == kLongPressRight ? WaitRightRelease(ctx.ui, ctx.areas)
                                                : WaitLeftRelease(ctx.ui, ctx.areas);
  ToggleHighlight(ctx, highlight);

  ErrorCode code = kOk;
  bool changed = false;
  switch (area) {
    case kAreaWasteBin:
      changed = DropOnWasteBin(ctx, source.hit, code);
      break;
    case kAreaClipboard:
      changed = DropOnClipboard(ctx, source.hit, clickKind, code);
      break;
    case kAreaWorkspace:
      changed = TransferText(ctx, PartOfHit(source), ctx.ui.pointer.x, ctx.ui.pointer.y, code);
      break;
    default:
      ShowNotSupported(ctx);
      break;
  }
  EndDrag(ctx, changed, code);
}

bool EditObjectText(EditContext& ctx, TextLines& text, TextExtents& extents, bool rotated,
                    double size) {
  if (!ctx.textEditor.run) {
    ShowNotSupported(ctx);
    extents = MeasureText(ctx.layout(), rotated, text, size);
    return false;
  }
  Ui& ui = ctx.ui;
  HidePointer(ui);
  // The editor does not start on the place-holder character.
  if (LineCount(text) == 1 && GetLine(text, 1) == "*") SetText(" ", text);

  const SystemSettings& sys = ctx.system();
  const ScreenGeometry& g = ctx.view().geometry;
  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  SetDrawColor(ui, sys.editorBg);
  FillRect(ui, kEditorLeft, kEditorTop, kEditorRight - kEditorLeft + 1,
           kEditorBottom - kEditorTop + 1);
  SetDrawColor(ui, sys.editorFg);
  DrawRect(ui, kEditorFrameX, kEditorFrameY, kEditorRight - kEditorFrameX + 2,
           kEditorBottom - kEditorFrameY + 2);
  SetOutputViewPort(ui, kEditorLeft, kEditorTop, kEditorRight, kEditorBottom, true);

  EditTextArgs args;  // cursor at line 1, column 1; 72 x 17 with the status line; restorable
  EditText(ctx.textEditor, text, args);

  SetOutputViewPort(ui, 0, 0, g.maxX, g.maxY, true);
  ShowPointer(ui);
  extents = MeasureText(ctx.layout(), rotated, text, size);
  return true;
}

}  // namespace zelm
