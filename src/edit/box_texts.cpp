// EditBoxTexts (see box_texts.h).
#include "edit/box_texts.h"

#include "edit/edit_support.h"
#include "edit/object_operations.h"
#include "edit/selection_highlight.h"
#include "layout/layout.h"
#include "ui/error_report.h"
#include "ui/input_line.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// The text block of a FOR's upper text, as the editor call takes it.
TextExtents UpperExtents(const ForFields& f) {
  return {f.text2Width, f.text2Height, f.text2WidthOut, f.text2HeightOut};
}

void StoreUpperExtents(ForFields& f, const TextExtents& e) {
  f.text2Width = e.width;
  f.text2Height = e.height;
  f.text2WidthOut = e.widthOut;
  f.text2HeightOut = e.heightOut;
}

TextExtents MainExtents(const ObjectRecord& r) {
  return {r.textWidth, r.textHeight, r.textWidthOut, r.textHeightOut};
}

void StoreMainExtents(ObjectRecord& r, const TextExtents& e) {
  r.textWidth = e.width;
  r.textHeight = e.height;
  r.textWidthOut = e.widthOut;
  r.textHeightOut = e.heightOut;
}

// The name in the line input field; true when a new name was stored.
bool EditName(EditContext& ctx, StrukObject* box) {
  Ui& ui = ctx.ui;
  ObjectName* name = box->record.Name();
  const SystemSettings& sys = ctx.system();
  const int attribute = (sys.editorFg & 0x0F) | ((sys.editorBg & 0x0F) << 4);
  const bool wasVisible = ui.pointer.visible;
  HidePointer(ui);
  const InputLineResult input =
      InputLine(ui, ctx.view().geometry.WorkspaceX() + 5, ui.pointer.y, kObjectNameMax, attribute,
                kObjectNamePrompt, name->view(), CharRange(32, 255));
  if (wasVisible) ShowPointer(ui);
  if (input.noMemory) {
    ReportError(ui, kErrorInputNoMemory);
    return false;
  }
  if (input.escaped) return false;
  name->Assign(input.value);
  if (box->kind() == ObjectKind::kRoot) ctx.stack().activeName = name->view();
  return true;
}

}  // namespace

void EditBoxTexts(EditContext& ctx) {
  const HitResult hit = BoxAtScreen(ctx, ctx.ui.pointer.x, ctx.ui.pointer.y);
  if (hit.hit == nullptr) {
    ShowNotSupported(ctx);
    return;
  }
  StrukObject* box = hit.hit;
  ObjectRecord& r = box->record;
  if (r.kind == ObjectKind::kParallel || r.kind == ObjectKind::kUndefined) {
    NoRedraw(ctx);
    return;
  }

  const Highlight highlight = BoxHighlight(ctx, hit);
  ToggleHighlight(ctx, highlight);

  // Whether anything was edited: only a missing editor, with nothing else done, leaves the
  // structogram as it was (the editor call has then shown its hint).
  bool edited = true;
  if (hit.onName && r.kind == ObjectKind::kFor) {
    ForFields& f = *r.ForPart();
    TextExtents extents = UpperExtents(f);
    edited = EditObjectText(ctx, f.text2, extents, f.text2Rotated, f.text2Size);
    StoreUpperExtents(f, extents);
  } else if (hit.onName && HasName(r.kind)) {
    const bool renamed = EditName(ctx, box);
    // The parameters are edited whether or not the name changed; the extents measured for them
    // are of no use, since the layout measures parameters itself.
    if (r.kind != ObjectKind::kExit) {
      TextExtents unused;
      const bool ran = EditObjectText(ctx, *r.Parameters(), unused, false, 1.0);
      edited = renamed || ran;
    }
  } else {
    TextExtents extents = MainExtents(r);
    edited = EditObjectText(ctx, r.text, extents, r.textRotated, r.textSize);
    StoreMainExtents(r, extents);
  }

  ToggleHighlight(ctx, highlight);
  // The editor may have touched the text even when nothing counts as edited (the place-holder
  // "*" becomes a blank when it starts).
  MarkLayoutChanged(box);
  if (edited) FinishChange(ctx, kOk);
}

}  // namespace zelm
