// ChangeTextAttributes (see text_attributes.h).
#include "edit/text_attributes.h"

#include <algorithm>
#include <string>

#include "edit/root_attributes_dialog.h"
#include "layout/layout.h"
#include "layout/text_size_dialog.h"
#include "layout/workspace_view.h"
#include "ui/message_box.h"

namespace zelm {
namespace {

using namespace text_attribute_texts;

// Which text of the box the click chose.
enum class Subject { kRootName, kCallName, kForUpper, kForLower, kText };

// The hit must have a box, because its kind is read without a check. A FOR is decided first since
// `onName` there means the upper text, not a name, so a FOR never reaches the two name tests
// below.
Subject SubjectOf(const HitResult& hit) {
  const ObjectKind kind = hit.hit->kind();
  if (kind == ObjectKind::kFor) return hit.onName ? Subject::kForUpper : Subject::kForLower;
  if (hit.onName && kind == ObjectKind::kRoot) return Subject::kRootName;
  if (hit.onName && HasName(kind)) return Subject::kCallName;
  return Subject::kText;
}

// Each text starts with "|". Turn keeps it as the start of its question, while Resize cuts it off
// to build a one-line title.
std::string_view SubjectText(Subject s) {
  switch (s) {
    case Subject::kRootName:
    case Subject::kCallName:
      return kNames;
    case Subject::kForUpper:
      return kUpperText;
    case Subject::kForLower:
      return kLowerText;
    case Subject::kText:
      break;
  }
  return kText;
}

// What an answer led to: nothing (no redraw), or a possible change that is measured and laid
// out.
enum class Outcome { kNothing, kChanged };

// A root name never arrives here, because ChangeTextAttributes sends its first button to the
// attributes dialog. Choosing the orientation the text already has still counts as a change.
Outcome Turn(EditContext& ctx, StrukObject* box, Subject subject) {
  if (subject == Subject::kCallName) {
    MessageBox(ctx.ui, 2, kNamesNotTurned, 1, kOkButton);
    return Outcome::kNothing;
  }
  const std::string question = std::string(SubjectText(subject)) + kTurnQuestion;
  const int answer = MessageBox(ctx.ui, 1, question, 2, kTurnButtons);
  if (answer != 1 && answer != 2) return Outcome::kNothing;
  // Both operands are bool lvalues, so `flag` refers to the field inside the record and the
  // assignment below writes straight into it. ForPart() is dereferenced only for kForUpper, which
  // SubjectOf gives only to a FOR.
  bool& flag =
      subject == Subject::kForUpper ? box->record.ForPart()->text2Rotated : box->record.textRotated;
  flag = answer == 1;
  return Outcome::kChanged;
}

// Points into the box's own record, so Resize can read the old size and store the new one through
// the same pointer. The default branch covers the lower text of a FOR as well as the plain text,
// both of which use `textSize`.
double* SizeField(StrukObject* box, Subject subject) {
  switch (subject) {
    case Subject::kRootName:
    case Subject::kCallName:
      return box->record.NameSize();
    case Subject::kForUpper:
      return &box->record.ForPart()->text2Size;
    default:
      return &box->record.textSize;
  }
}

Outcome Resize(EditContext& ctx, StrukObject* box, Subject subject) {
  LayoutContext& layout = ctx.layout();
  if (!layout.text.font.loaded) {
    MessageBox(ctx.ui, 6, kNoFont, 1, kOkButton);
    return Outcome::kNothing;
  }
  double* size = SizeField(box, subject);
  const ScreenGeometry& g = ctx.view().geometry;
  // substr(1) drops the leading "|", so "|Oberer Text" goes into the title as "Oberer Text".
  const std::string title = std::string(kSizeTitle) + std::string(SubjectText(subject).substr(1));
  const double chosen = TextSizeDialog(ctx.ui, layout, g.WorkspaceX() + 10, g.WorkspaceY() + 20,
                                       title, true, *size, ctx.system().globalTextFactor);
  // Only a positive size that differs from the stored one is taken over; zero or a negative result
  // leaves the field as it was.
  if (chosen != *size && chosen > 0.0) *size = chosen;
  if (!ctx.system().PrintImage() && ctx.system().extraHelp) {
    MessageBox(ctx.ui, 2, kSizeNotShown, 1, kOkButton);
  }
  return Outcome::kChanged;
}

// The text concerned measured again: the upper text of a FOR, otherwise the main text (a name
// is measured by every layout).
void Remeasure(EditContext& ctx, StrukObject* box, Subject subject) {
  // The measurement reads the rotation flag and the size from the record, so it has to run after
  // Turn or Resize has stored them.
  ObjectRecord& r = box->record;
  if (subject == Subject::kForUpper) {
    ForFields& f = *r.ForPart();
    const TextExtents e = MeasureText(ctx.layout(), f.text2Rotated, f.text2, f.text2Size);
    f.text2Width = e.width;
    f.text2Height = e.height;
    f.text2WidthOut = e.widthOut;
    f.text2HeightOut = e.heightOut;
  } else {
    const TextExtents e = MeasureText(ctx.layout(), r.textRotated, r.text, r.textSize);
    r.textWidth = e.width;
    r.textHeight = e.height;
    r.textWidthOut = e.widthOut;
    r.textHeightOut = e.heightOut;
  }
}

}  // namespace

ScreenPoint AttributeBoxPosition(const ScreenGeometry& g, int pointerX, int pointerY) {
  const int left = g.WorkspaceX();
  const int top = g.WorkspaceY();
  // The corner is put 160 left of and 110 above the pointer, then limited so that 340 by 120
  // pixels fit before the right and bottom edges. With a workspace starting at x = 0 and 640 wide,
  // a pointer at 600 gives 440, limited to 300; a pointer at 100 gives -60, raised to 0.
  return {std::min(std::max(left, pointerX - 160), left + g.WorkspaceWidth() - 340),
          std::min(std::max(top, pointerY - 110), top + g.WorkspaceHeight() - 120)};
}

void ChangeTextAttributes(EditContext& ctx, const TextAttributeHooks& hooks) {
  Ui& ui = ctx.ui;
  const HitResult hit = BoxAtScreen(ctx, ui.pointer.x, ui.pointer.y);
  if (hit.hit == nullptr) {
    ShowNoOperation(ctx.screen, kNoOperationAction);
    return;
  }
  StrukObject* box = hit.hit;
  // These two kinds are turned away before SubjectOf, which would otherwise class their text as
  // kText and offer to change it.
  if (box->kind() == ObjectKind::kParallel || box->kind() == ObjectKind::kUndefined) {
    NoRedraw(ctx);
    return;
  }
  const Subject subject = SubjectOf(hit);

  const ScreenGeometry& g = ctx.view().geometry;
  const ScreenPoint corner = AttributeBoxPosition(g, ui.pointer.x, ui.pointer.y);
  // The position holds for the questions that follow, until RestoreBoxPosition below. The branches
  // in between set `outcome` instead of returning, so that the restoring call is reached; an early
  // return added here would skip it.
  SetBoxPosition(ui, corner.x, corner.y);
  // Button 1 means the layout dialog for a root name and turning for the rest, while button 2 is
  // the size in both sets. Any other answer leaves `outcome` at kNothing.
  const int answer = MessageBox(ui, 1, kQuestion, 1,
                                subject == Subject::kRootName ? kRootButtons : kTurnSizeButtons);
  Outcome outcome = Outcome::kNothing;
  if (answer == 1 && subject == Subject::kRootName) {
    // Whatever the dialog ended with, the structogram counts as changed.
    RootAttributesDialog(ctx, g.WorkspaceX(), g.WorkspaceY() + 8, kRootTitle,
                         hooks.saveConfiguration);
    outcome = Outcome::kChanged;
  } else if (answer == 1) {
    outcome = Turn(ctx, box, subject);
  } else if (answer == 2) {
    outcome = Resize(ctx, box, subject);
  }
  RestoreBoxPosition(ui);

  if (outcome == Outcome::kNothing) {
    NoRedraw(ctx);
    return;
  }
  // FinishChange comes last, when the new extents are in the record and the box is marked for
  // layout.
  Remeasure(ctx, box, subject);
  MarkLayoutChanged(box);
  FinishChange(ctx, kOk);
}

}  // namespace zelm
