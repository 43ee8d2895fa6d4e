#pragma once
// The walks of the layout passes over one column, and the stepping over a laid-out long column
// by the drawing and the hit test.
//
// A column of many boxes carries a ColumnIndex (model/column_index.h). A run that may keep what
// did not change visits only the chunks that can differ from the last layout: those with a
// changed, joined or departed box and those holding the column's last box, then and now. Every
// other box enters each pass with the figures it had last time, so the full layout would keep it
// as it is; its chunk's sums stand in for it. When the column is given another width, every box
// is visited from pass 2 on. The result equals a walk over every box.
#include "layout/layout.h"

namespace zelm {

// Pass 1 over the column: the column's natural size, 1 + sum(h - 1) high and as wide as its
// widest box. Builds the index of a long column.
BoxSizes WalkColumn1(LayoutContext& ctx, StrukObject* head, bool remeasure);
// Passes 2 and 4: every box gets the width; the column becomes exactly (exact) or at least the
// height by changing its last box. With `after3` (pass 2 only), every box gets pass 3 right
// after its pass 2 (LayoutPass23), and the column's pass-3 sizes are stored there, as
// WalkColumn3 would return them.
void WalkColumnFit(LayoutContext& ctx, StrukObject* head, int w, int h, int wOut, int hOut,
                   bool exact, BoxSizes* after3 = nullptr);
// While it lives, the run's codes wait (the codes of pass 3 while the walk of pass 2 goes on);
// ReportDeferred reports them in their order.
class DeferredCodes {
 public:
  explicit DeferredCodes(LayoutContext& ctx) : run_(ctx.run), was_(run_ != nullptr && run_->defer) {
    if (run_ != nullptr) run_->defer = true;
  }
  DeferredCodes(const DeferredCodes&) = delete;
  DeferredCodes& operator=(const DeferredCodes&) = delete;
  ~DeferredCodes() {
    if (run_ != nullptr) run_->defer = was_;
  }

 private:
  LayoutRun* run_;
  bool was_;
};
void ReportDeferred(LayoutContext& ctx);

// Pass 3: the column's heights after the boxes grew.
BoxSizes WalkColumn3(LayoutContext& ctx, StrukObject* head);

// Where a walk down a laid-out column from `head` at `y` may start when it looks only at boxes
// that end at or after `before`: whole chunks that end above it are stepped over. Returns the
// first box to look at and sets `y` to its top; `head` itself for a column without a usable
// index. `stepped`, when given, grows by the number of boxes stepped over.
StrukObject* SkipColumnTo(StrukObject* head, long long& y, long long before,
                          long long* stepped = nullptr);

// The number of boxes of the column from `head`, from its index when the index can stand in for
// the column as SkipColumnTo requires; -1 otherwise.
long long IndexedColumnBoxes(const StrukObject* head);

}  // namespace zelm
