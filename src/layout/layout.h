#pragma once
// Work_U, the layout: every box's size and the position of every column inside it, computed from
// the texts alone in four passes over one structogram:
//   1. natural sizes, bottom-up (texts measured again when asked);
//   2. widths, top-down: every column takes its owner's width, the last box of a column takes
//      up spare height;
//   3. heights, bottom-up again (a CASE that became wider became taller);
//   4. exact heights and column offsets, top-down.
// A run walks passes 2 and 3 together (a box's pass 3 right after its own pass 2) and fetches
// the boxes' memory ahead along the order of its pass 1 (layout_trail.h). Passes 2 to 4 read the
// kind that pass 1 noted in the box's layout memory.
// Geometry is kept twice: in screen units (character cells while PrintImage is off, otherwise
// the vector font) and in output units (always the vector font at the GlobalTextFactor). Boxes
// that touch share their border line, so a column of heights h1..hn is 1 + sum(hi - 1) high.
// Errors go to the running error (16xx) and never stop a pass.
#include <cstdint>

#include "layout/layout_context.h"
#include "model/structogram_stack.h"
#include "model/struk_object.h"
#include "model/text_lines.h"

namespace zelm {

struct Ui;

struct TextExtents {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t widthOut = 0;
  std::int32_t heightOut = 0;
};

// The extents of a text at the relative size `factor`, turned by 90 degrees when `rotated`.
// Leaves the text size set to `factor` in vector metrics.
TextExtents MeasureText(LayoutContext& ctx, bool rotated, const TextLines& text, double factor);

// The sizes a box reports to its column (for branch heads these differ from the stored ones).
// Sums over long columns are kept in 64 bits and saturate only when stored.
struct BoxSizes {
  long long width = 0;
  long long height = 0;
  long long widthOut = 0;
  long long heightOut = 0;
};

// The four passes, one by one (LayoutStructogram runs them in order).
BoxSizes LayoutPass1(LayoutContext& ctx, StrukObject* box, bool remeasure);
void LayoutPass2(LayoutContext& ctx, StrukObject* box);
BoxSizes LayoutPass3(LayoutContext& ctx, StrukObject* box);
void LayoutPass4(LayoutContext& ctx, StrukObject* box);
// Passes 2 and 3 of one box at once, as the walks of a run take them: the same as LayoutPass2
// followed by LayoutPass3 once its column had pass 2, with the codes of pass 3 reported after
// the walk of pass 2. Returns what pass 3 reports.
BoxSizes LayoutPass23(LayoutContext& ctx, StrukObject* box);

// All four passes on one ROOT. With remeasure false the stored extents of the main texts are
// used again; names are measured in every run.
void LayoutStructogram(LayoutContext& ctx, StrukObject* root, bool remeasure);

// All four passes again after an edit, measuring the texts of changed boxes only and keeping
// every box whose subtree the edit cannot reach: the changed boxes' columns and their owners are
// laid out again, and below them only what enters a pass with other sizes than last time. The
// records end exactly as after LayoutStructogram with remeasure. Changed boxes are the ones
// marked with MarkLayoutChanged (the tree operations mark what they relink); with other
// settings than in the last run, or after a run that reported an error, everything is laid out.
void RelayoutStructogram(LayoutContext& ctx, StrukObject* root);

// The active structogram of the stack, completely or after an edit.
void LayoutActive(LayoutContext& ctx, StructogramStack& stack, bool remeasure);
void RelayoutActive(LayoutContext& ctx, StructogramStack& stack);
// Every structogram in turn, each made active for its layout; the active one is restored. With
// a ui, the pointer shows the hourglass meanwhile.
void LayoutAll(LayoutContext& ctx, StructogramStack& stack, Ui* ui = nullptr);

}  // namespace zelm
