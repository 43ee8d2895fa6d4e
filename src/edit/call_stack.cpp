// Opening called procedures and going back along the call stack.
#include "edit/call_stack.h"

#include <cstdint>
#include <string>

#include "edit/edit_context.h"
#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "layout/layout.h"
#include "model/struk_u.h"
#include "ui/area_table.h"
#include "ui/message_box.h"

namespace zelm {
namespace {

constexpr int kCreate = 1;
constexpr int kChoose = 2;

void Pop(CallStack& calls) {
  if (calls.depth > 1) --calls.depth;
}

// The workspace shows the top left corner, as the corner button does; the loop draws that
// button released again before its next poll.
void ScrollToTopLeft(EditContext& ctx) {
  ScrollJump(ctx.screen, kAreaCornerTopLeft);
  ctx.previousArea = kAreaCornerTopLeft;
}

void Measure(EditContext& ctx, ObjectRecord& r) {
  const TextExtents e = MeasureText(ctx.layout(), r.textRotated, r.text, r.textSize);
  r.textWidth = e.width;
  r.textHeight = e.height;
  r.textWidthOut = e.widthOut;
  r.textHeightOut = e.heightOut;
}

// Copies a text over another; false (and the target kept) when memory is short.
bool CopyOver(const TextLines& from, TextLines& to) {
  TextLines copy = CopyText(from);
  if (copy.IsNull() && !from.IsNull()) return false;
  to = std::move(copy);
  return true;
}

bool Contains(const StrukObject* box, const StrukObject* wanted) {
  if (box == wanted) return true;
  for (const StrukObject* col = box->firstChild; col != nullptr; col = col->rightColumn)
    for (const StrukObject* b = col; b != nullptr; b = b->below)
      if (Contains(b, wanted)) return true;
  return false;
}

// "Erzeugen": a new structogram named after the call, with the call's text and parameters.
bool CreateCalled(EditContext& ctx, StrukObject* call, std::string_view name) {
  StructogramStack& stack = ctx.stack();
  ErrorCode code = kOk;
  StrukObject* root = NewProcedure(ctx.struk, stack, name, code);
  if (root == nullptr) {
    StoreError(ctx, code);
    return false;
  }
  ObjectRecord& r = root->record;
  if (!CopyOver(call->record.text, r.text)) code = kStrukTextNotStored;
  Measure(ctx, r);
  const TextLines* parameters = call->record.Parameters();
  if (parameters != nullptr && !CopyOver(*parameters, *r.Parameters())) {
    code = kStrukTextNotStored;
  }
  SetActive(stack, root);
  ScrollToTopLeft(ctx);
  LayoutActive(ctx.layout(), stack, true);
  StoreError(ctx, code);
  // A new structogram is a change of the program that must not go unsaved.
  stack.modified = true;
  return true;
}

// "Wählen": the stack dialog picks a structogram; the call is renamed to it and the user is
// taken back to the caller.
void ChooseCalled(EditContext& ctx, StrukObject* call) {
  CallStack& calls = ctx.state.callStack;
  if (!ctx.hooks.chooseStructogram) {
    ShowNotSupported(ctx);
    Pop(calls);
    return;
  }
  StrukObject* chosen = ctx.hooks.chooseStructogram();
  if (chosen == nullptr) {
    Pop(calls);
    return;
  }
  // The dialog may have deleted or renamed structograms: the call box is renamed only while
  // its structogram is still there.
  StrukObject* caller = FindStructogram(ctx.stack(), calls.entries[calls.depth - 1].name.view());
  if (caller != nullptr && Contains(caller, call)) {
    ObjectRecord& r = call->record;
    MarkLayoutChanged(call);
    *r.Name() = chosen->record.Name()->view();
    ErrorCode code = kOk;
    if (!CopyOver(chosen->record.text, r.text)) code = kStrukTextNotStored;
    Measure(ctx, r);
    const TextLines* parameters = chosen->record.Parameters();
    if (parameters != nullptr && !CopyOver(*parameters, *r.Parameters())) {
      code = kStrukTextNotStored;
    }
    StoreError(ctx, code);
    ctx.stack().modified = true;
  }
  BackFromProcedure(ctx);
}

}  // namespace

void OpenProcedure(EditContext& ctx) {
  NoRedraw(ctx);
  Ui& ui = ctx.ui;
  const int px = ui.pointer.x;
  const int py = ui.pointer.y;
  const HitResult hit = BoxAtScreen(ctx, px, py);
  if (hit.hit == nullptr) return;
  StrukObject* call = hit.hit;
  if (call->kind() != ObjectKind::kProcedure) {
    ShowEditHint(ctx, edit_texts::kOnlyProcedures);
    return;
  }
  CallStack& calls = ctx.state.callStack;
  if (calls.depth >= kCallStackLimit) {
    ShowNotice(ui, edit_texts::kCallStackFull);
    NoRedraw(ctx);
    return;
  }
  StructogramStack& stack = ctx.stack();
  CallStackEntry& entry = calls.entries[calls.depth];
  entry.name = stack.activeName.view();
  entry.scrollX = static_cast<std::int32_t>(ctx.view().sx);
  entry.scrollY = static_cast<std::int32_t>(ctx.view().sy);
  ++calls.depth;

  const std::string name = call->record.Name()->str();
  if (StrukObject* found = FindStructogram(stack, name)) {
    SetActive(stack, found);
    ScrollToTopLeft(ctx);
  } else {
    const ScreenGeometry& g = ctx.view().geometry;
    const BoxBounds workspace{g.WorkspaceX(), g.WorkspaceY(), g.WorkspaceX() + g.WorkspaceWidth(),
                              g.WorkspaceY() + g.WorkspaceHeight()};
    const int answer = AskAt(ctx, px, py, workspace, 2, edit_texts::kNoSuchStructogram, 1,
                             edit_texts::kCreateChooseButtons, true);
    if (answer == kCreate) {
      if (name.empty() || !CreateCalled(ctx, call, name)) Pop(calls);
    } else if (answer == kChoose) {
      // Whatever the choice left active is shown below, also when the way back failed.
      ChooseCalled(ctx, call);
    } else {
      Pop(calls);
    }
  }
  ShowHierarchy(ctx.screen);
  ShowDimensions(ctx.screen);
  ctx.view().redrawWorkspace = true;
}

void BackFromProcedure(EditContext& ctx) {
  CallStack& calls = ctx.state.callStack;
  if (calls.depth <= 1) {
    ShowEditHint(ctx, edit_texts::kCallStackEmpty);
    return;
  }
  --calls.depth;
  const CallStackEntry& entry = calls.entries[calls.depth];
  StructogramStack& stack = ctx.stack();
  StrukObject* root = FindStructogram(stack, entry.name.view());
  if (root == nullptr) {
    ShowNotice(ctx.ui, edit_texts::kCallerMissing);
    ShowHierarchy(ctx.screen);
    NoRedraw(ctx);
    return;
  }
  SetActive(stack, root);
  ctx.view().sx = entry.scrollX;
  ctx.view().sy = entry.scrollY;
  ShowHierarchy(ctx.screen);
  ShowDimensions(ctx.screen);
  LayoutActive(ctx.layout(), stack, true);
  ctx.view().redrawWorkspace = true;
}

}  // namespace zelm
