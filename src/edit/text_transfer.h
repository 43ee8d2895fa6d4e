#pragma once
// Dropping a carried box (or a column's head) on another box of the workspace hands its text
// over: the target's text is replaced by a copy of the source's, or the source's lines are
// appended to it, after a question when the target's text already means something. For a FOR
// the text under the press point (upper or lower) is the source and the text under the release
// point the target, so a FOR can hand its upper text to its own lower text and back.
#include "edit/edit_context.h"
#include "layout/hit_test.h"
#include "model/error_code.h"
#include "model/text_lines.h"

namespace zelm {

// One text of a box: the FOR's upper text (text2) when `upper`, otherwise the box's text.
struct TextPart {
  StrukObject* box = nullptr;
  bool upper = false;
};

// The text part under a hit: the upper text of a FOR when the hit lay on it.
TextPart PartOfHit(const HitResult& hit);
TextLines& TextOf(TextPart part);

// Two or more lines, or one line that is neither "*" nor empty.
bool IsMeaningfulText(const TextLines& text);

// The text transfer to the box under the release point (x, y). True when the target's text
// changed; its extents are then measured again. `code` receives a failure to store the text.
// Where nothing happens the loop is told not to redraw.
bool TransferText(EditContext& ctx, TextPart source, int x, int y, ErrorCode& code);

}  // namespace zelm
