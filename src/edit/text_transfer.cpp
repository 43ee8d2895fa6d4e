// Text transfer between boxes: replace or append, all or nothing.
#include "edit/text_transfer.h"

#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "layout/layout.h"
#include "model/struk_u.h"

namespace zelm {
namespace {

// These are compared with the button number AskAt returns; kReplace is also the answer assumed
// when no question is asked.
constexpr int kReplace = 1;
constexpr int kAppend = 2;

// Refreshes only the extents of the text that was written; the other text of a FOR keeps its own.
// `upper` may be set only for a FOR, since ForPart() is dereferenced on the strength of it.
void MeasureAgain(EditContext& ctx, TextPart part) {
  MarkLayoutChanged(part.box);
  ObjectRecord& r = part.box->record;
  if (part.upper) {
    ForFields& f = *r.ForPart();
    const TextExtents e = MeasureText(ctx.layout(), f.text2Rotated, f.text2, f.text2Size);
    f.text2Width = e.width;
    f.text2Height = e.height;
    f.text2WidthOut = e.widthOut;
    f.text2HeightOut = e.heightOut;
    return;
  }
  const TextExtents e = MeasureText(ctx.layout(), r.textRotated, r.text, r.textSize);
  r.textWidth = e.width;
  r.textHeight = e.height;
  r.textWidthOut = e.widthOut;
  r.textHeightOut = e.heightOut;
}

// The new text is built aside and swapped in, so a shortage of memory leaves the target as it
// was.
bool Replace(const TextLines& source, TextLines& target, ErrorCode& code) {
  // A null copy signals a failure only if the source was not null. A null source is a valid, empty
  // text, and copying it clears the target.
  TextLines copy = CopyText(source);
  if (copy.IsNull() && !source.IsNull()) {
    code = kStrukTextNotStored;
    return false;
  }
  target = std::move(copy);
  return true;
}

// The lines are added to a copy of the target. If the third of five lines cannot be stored, the
// copy with its two new lines is dropped and the target still has its old text. An empty source
// succeeds and counts as a change.
bool Append(const TextLines& source, TextLines& target, ErrorCode& code) {
  TextLines work = CopyText(target);
  if (work.IsNull() && !target.IsNull()) {
    code = kStrukTextNotStored;
    return false;
  }
  for (const LineNode* n = source.First(); n != nullptr; n = n->next) {
    if (!AppendLine(work, n->line.View())) {
      code = kStrukTextNotStored;
      return false;
    }
  }
  target = std::move(work);
  return true;
}

}  // namespace

// Without a box the part has a null `box`, which must not be passed to TextOf.
TextPart PartOfHit(const HitResult& hit) {
  const bool upper = hit.hit != nullptr && hit.hit->kind() == ObjectKind::kFor && hit.onName;
  return {hit.hit, upper};
}

// The reference leads into the box's record, so Replace and Append change the box directly through
// it.
TextLines& TextOf(TextPart part) {
  if (part.upper) return part.box->record.ForPart()->text2;
  return part.box->record.text;
}

bool IsMeaningfulText(const TextLines& text) {
  const int n = LineCount(text);
  if (n >= 2) return true;
  if (n == 0) return false;
  const std::string line = GetLine(text, 1);
  return !line.empty() && line != "*";
}

bool TransferText(EditContext& ctx, TextPart source, int x, int y, ErrorCode& code) {
  const HitResult hit = BoxAtScreen(ctx, x, y);
  if (hit.hit == nullptr) {
    ShowNotSupported(ctx);
    return false;
  }
  const TextPart target = PartOfHit(hit);
  const ObjectKind targetKind = target.box->kind();
  const ObjectKind sourceKind = source.box->kind();
  const bool sameText = target.box == source.box && target.upper == source.upper;
  // Within one box only a FOR has a second text to hand over: upper to lower passes, upper to
  // upper is caught by `sameText`.
  const bool sameBoxNotFor = target.box == source.box && sourceKind != ObjectKind::kFor;
  if (sameText || sameBoxNotFor || targetKind == ObjectKind::kUndefined ||
      targetKind == ObjectKind::kParallel || sourceKind == ObjectKind::kParallel) {
    NoRedraw(ctx);
    return false;
  }

  TextLines& to = TextOf(target);
  // An empty target, or one holding just "*", is replaced without asking.
  int answer = kReplace;
  if (IsMeaningfulText(to)) {
    answer = AskAt(ctx, x, y, ScreenBounds(ctx), 2, edit_texts::kMeaningfulTarget, 2,
                   edit_texts::kReplaceAppendButtons);
  }
  // Cancelling and a failed copy both end with `changed` false. `code` is written only on failure,
  // so a caller that sets it beforehand can tell the two apart.
  bool changed = false;
  if (answer == kReplace) {
    changed = Replace(TextOf(source), to, code);
  } else if (answer == kAppend) {
    changed = Append(TextOf(source), to, code);
  }
  if (!changed) {
    NoRedraw(ctx);
    return false;
  }
  MeasureAgain(ctx, target);
  return true;
}

}  // namespace zelm
