// The editing world of the tests: its set-up, the shape builder, finding boxes on the screen and
// the small dispatch that plays scripts through the operations.
#include "edit_world.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "edit/call_stack.h"
#include "edit/clipboard.h"
#include "edit/column_operations.h"
#include "edit/insert_symbol.h"
#include "edit/object_operations.h"
#include "layout/hit_test.h"
#include "layout/layout.h"
#include "model/object_kind.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/script.h"
#include "ui/graphics_text.h"
#include "ui/message_box.h"
#include "ui/sounds.h"

namespace zelm::test {
namespace {

// Gives the tests a complete editor without a real screen or mouse. Shape texts pass through
// ShapeParser into linked boxes, which SetBody hangs under the active structogram and Refresh lays
// out and draws; Shape and ChainShape turn boxes back into the same notation for comparison. Input
// goes the other way: Play loads a script, and Step polls one event at a time, calls the matching
// operation and records its error and whether it wanted a redraw. A point on a box must be looked
// up after the layout it belongs to.
constexpr int kPaletteKinds[] = {2, 5, 6, 7, 8, 9, 3, 10, 4};

// An unknown keyword fails the test but does not stop it, so a kind is still returned and the
// parser can go on.
ObjectKind KindOf(std::string_view keyword) {
  for (int k = 0; k < kObjectKindCount; ++k) {
    if (ObjectKindKeyword(static_cast<ObjectKind>(k)) == keyword) return static_cast<ObjectKind>(k);
  }
  ADD_FAILURE() << "unknown kind " << keyword;
  return ObjectKind::kUndefined;
}

// box := KIND[:label] ['[' column ('|' column)* ']'];  column := box (' ' box)*
class ShapeParser {
 public:
  ShapeParser(EditWorld& w, std::string_view s) : w_(w), s_(s) {}

  ObjectPtr Column() {
    ObjectPtr head = Box();
    StrukObject* last = head.get();
    while (pos_ < s_.size() && s_[pos_] == ' ') {
      ++pos_;
      ObjectPtr next = Box();
      // The plain pointer is taken before the move, since `next` gives up the box to the chain and
      // is empty afterwards.
      StrukObject* added = next.get();
      EXPECT_EQ(LinkBelow(std::move(next), last), kOk);
      last = added;
    }
    return head;
  }
  // False if something is left over. For "ANWEISUNG:a]" the parser stops at the bracket without an
  // error of its own, and only this check notices it.
  bool Done() const { return pos_ == s_.size(); }

 private:
  // Reads capital letters as the kind, then an optional label, then the columns.
  // "WHILE:w[ANWEISUNG:a]" gives a WHILE with the text "w" and, through Column, one child with the
  // text "a".
  ObjectPtr Box() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && std::isupper(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    const ObjectKind kind = KindOf(s_.substr(start, pos_ - start));
    ErrorCode code = kOk;
    ObjectPtr box = CreateObject(w_.struk, kind, code);
    EXPECT_EQ(code, kOk);
    if (pos_ < s_.size() && s_[pos_] == ':') {
      const std::size_t from = ++pos_;
      while (pos_ < s_.size() && std::string_view(" []|").find(s_[pos_]) == std::string_view::npos)
        ++pos_;
      const std::string label(s_.substr(from, pos_ - from));
      SetText(label, box->record.text);
      // The map only points at the box and does not own it. If a label occurs twice, the later box
      // replaces the earlier one.
      w_.labelled[label] = box.get();
    }
    if (pos_ < s_.size() && s_[pos_] == '[') {
      // Removes any children CreateObject supplied, so that the box holds just the columns in the
      // text. A box written without brackets keeps them.
      EXPECT_EQ(FreeChildren(box.get()), kOk);
      do {
        // Skips the opening bracket the first time and a "|" on later rounds.
        ++pos_;
        EXPECT_EQ(AppendColumns(Column(), box.get()), kOk);
      } while (pos_ < s_.size() && s_[pos_] == '|');
      // At the end of the text '\0' is compared instead of reading past it, so a missing bracket
      // is reported as a failure.
      EXPECT_EQ(pos_ < s_.size() ? s_[pos_] : '\0', ']') << s_;
      ++pos_;
    }
    return box;
  }

  EditWorld& w_;
  // Only a view, so the text must outlive the parser.
  std::string_view s_;
  std::size_t pos_ = 0;
};

// Only a first line starting with a small letter is shown: "a" in an ANWEISUNG gives
// "ANWEISUNG:a", while "*" or an empty text gives just "ANWEISUNG".
std::string Label(const StrukObject* box) {
  std::string out(ObjectKindKeyword(box->kind()));
  const std::string text = GetLine(box->record.text, 1);
  if (!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) out += ":" + text;
  return out;
}

}  // namespace

EditWorld::EditWorld() : platform(MakeHeadlessPlatform(std::nullopt, kVgaHi)), ui(*platform) {
  ChooseOutputMode(ui);
  ui.programDirectory = std::string(ZELM_PROGRAM_DIR) + "/";
  InitPointer(ui);
  SetPointerShape(ui, PointerShapeId::kArrow);
  // Hints sound the double beep instead of waiting for a box, unless a test switches them on.
  system.extraHelp = false;
  ui.feedback.extraHelp = false;
  view.geometry = {639, 479};
  areas = EditorScreenAreas(639, 479);
  CentreBox(ui, 639, 479);
  // These functions and the hooks below hold `this`, so the world must stay at its address for as
  // long as they can be called.
  view.sources.clipboardFull = [this] { return state.clipboard.Filled(); };
  view.sources.callDepth = [this] { return state.callStack.depth; };
  // A fixed number keeps the screen the same whatever memory the machine has.
  view.sources.freeBytes = [] { return std::uint64_t{123456}; };
  stack.hooks.layoutActive = [this](bool remeasure) { LayoutActive(layout, stack, remeasure); };
  stack.hooks.resetScroll = [this] { view.sx = view.sy = 0; };
  ErrorCode code = kOk;
  CreateStack(struk, stack, code);
  EXPECT_EQ(code, kOk);
  Refresh();
  ShowPointer(ui);
}

void EditWorld::Refresh() {
  // The layout comes first because the drawing needs its positions, and it measures again because
  // tests change texts directly.
  LayoutActive(layout, stack, true);
  DrawScreen(screen);
  RedrawAll(screen);
}

// The chain is not linked into the stack; it belongs to the caller, who may hang it in or put it
// on the clipboard.
ObjectPtr EditWorld::BuildChain(std::string_view column) {
  ShapeParser parser(*this, column);
  ObjectPtr chain = parser.Column();
  EXPECT_TRUE(parser.Done()) << column;
  return chain;
}

// Changes the tree directly and not through an editing operation, so tests can still expect an
// unmodified stack afterwards. Boxes of the earlier body are freed.
void EditWorld::SetBody(std::string_view column) {
  StrukObject* root = stack.active;
  EXPECT_EQ(FreeChildren(root), kOk);
  EXPECT_EQ(AppendColumns(BuildChain(column), root), kOk);
  Refresh();
}

StrukObject* EditWorld::Find(const std::string& label) const {
  const auto it = labelled.find(label);
  EXPECT_NE(it, labelled.end()) << label;
  return it == labelled.end() ? nullptr : it->second;
}

ScreenPoint EditWorld::PointOn(const StrukObject* box, bool onName) {
  return FindPointOn(ctx, box, onName);
}

// Tries each workspace pixel with the editor's own hit test and returns the hit nearest to the
// average of all hits. The average itself may lie on another box: hits at x 10, 11 and 30 on one
// row average 17, so 11 is chosen.
ScreenPoint FindPointOn(EditContext& ctx, const StrukObject* box, bool onName) {
  Ui& ui = ctx.ui;
  const ErrorCode saved = ui.lastError;
  const ScreenGeometry& g = ctx.view().geometry;
  std::vector<ScreenPoint> hits;
  long long sx = 0, sy = 0;
  for (int y = g.WorkspaceY(); y < g.WorkspaceY() + g.WorkspaceHeight(); ++y) {
    for (int x = g.WorkspaceX(); x < g.WorkspaceX() + g.WorkspaceWidth(); ++x) {
      const HitResult r = BoxAtScreen(ctx, x, y);
      if (r.hit == box && r.onName == onName) {
        hits.push_back({x, y});
        sx += x;
        sy += y;
      }
    }
  }
  // Puts back the error from before the search, so that the many trial hits leave no trace in it.
  ui.lastError = saved;
  EXPECT_FALSE(hits.empty()) << "box not on the screen";
  // Without a hit the average below would divide by zero.
  if (hits.empty()) return {};
  const double cx = double(sx) / hits.size(), cy = double(sy) / hits.size();
  ScreenPoint best = hits.front();
  double bestDistance = std::numeric_limits<double>::max();
  for (const ScreenPoint& p : hits) {
    const double d = std::hypot(p.x - cx, p.y - cy);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

void EditWorld::Script(std::string_view text) {
  zelm::Script script;
  const ScriptError error = ParseScript(text, script);
  // On a parse error the function returns here, and the platform keeps the script it had.
  ASSERT_TRUE(error.Ok()) << error.line << ": " << error.message;
  platform->SetScript(std::move(script));
}

bool EditWorld::Step() {
  if (platform->ScriptExhausted()) return false;
  // Cleared for each step, so that an error is added to `errors` only once, by the step that
  // caused it.
  ui.lastError = kOk;
  // A redraw is assumed; an operation that changes nothing visible has to clear the flag itself.
  view.redrawWorkspace = true;
  const PollResult r = PollClick(ui, areas);
  const int area = r.event;
  const int kind = r.kind;
  if (kind == kNoPointerAction) {
    view.redrawWorkspace = false;
  } else if (area >= 1 && area <= 9) {
    // The comparisons rely on the order of the kinds: long presses come before clicks, and clicks
    // before double clicks.
    if (kind <= kLongPressBoth) {
      // Areas count from 1 and the table from 0, so area 1 inserts kind 2 and area 7 kind 3.
      InsertSymbol(ctx, kPaletteKinds[area - 1], kind);
    } else if (kind <= kClickBoth) {
      EditDefaultTexts(ctx, area);
    }
  } else if (area == kAreaClipboard && kind <= kLongPressBoth) {
    PasteClipboard(ctx, kind);
  } else if (area == kAreaWorkspace) {
    if (kind == kLongPressBoth) {
      MoveColumn(ctx, kind);
    } else if (kind <= kLongPressRight) {
      MoveObject(ctx, kind);
    } else if (kind == kDoubleClickLeft) {
      OpenProcedure(ctx);
    } else if (kind == kDoubleClickRight) {
      BackFromProcedure(ctx);
    }
  }
  // Idle polls are left out, so after Play the flag still tells about the last real action.
  if (kind != kNoPointerAction) lastRedraw = view.redrawWorkspace;
  if (ui.lastError != kOk) errors.push_back(ui.lastError);
  if (view.redrawWorkspace) RedrawWorkspace(screen);
  return true;
}

// An operation that opens a box reads its answer from the rest of the same script, which is why
// tests append the answers to the text.
void EditWorld::Play(std::string_view text) {
  Script(text);
  while (Step()) {
  }
}

// Shape and ChainShape call each other: this one goes right through the columns, the other down
// through one column. "|" parts the columns and a space the boxes, as ShapeParser expects.
std::string Shape(const StrukObject* box) {
  std::string out = Label(box);
  if (box->firstChild == nullptr) return out;
  out += '[';
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    if (head != box->firstChild) out += '|';
    out += ChainShape(head);
  }
  return out + ']';
}

std::string ChainShape(const StrukObject* head) {
  std::string out;
  for (const StrukObject* b = head; b != nullptr; b = b->below) {
    if (b != head) out += ' ';
    out += Shape(b);
  }
  return out;
}

std::string BodyShape(const EditWorld& w) { return ChainShape(w.stack.active->firstChild); }

std::string Drag(std::string_view button, ScreenPoint from, ScreenPoint to) {
  const std::string b(button);
  return "wait 5\nmove " + std::to_string(from.x) + " " + std::to_string(from.y) + "\npress " + b +
         "\nwait 5\nmove " + std::to_string(to.x) + " " + std::to_string(to.y) +
         "\nwait 1\nrelease " + b + "\n";
}

std::string ClickAt(ScreenPoint p, std::string_view button) {
  return "wait 5\nmove " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nclick " +
         std::string(button) + "\n";
}

// Buttons count from 1 on the left; the offsets lead from the button's left edge and the box's top
// to a point on the button.
ScreenPoint BoxButton(int boxX, int boxY, int count, int i) {
  return {boxX + BoxButtonLeft(count, i) + 44, boxY + 90};
}

ScreenPoint CentredBoxButton(int count, int i) { return BoxButton(159, 184, count, i); }

// Counts over all tones since the world was made, so a test with two hints expects 2 at the end.
int DoubleBeeps(const EditWorld& w) {
  const std::vector<Tone>& tones = w.platform->speaker.Recorded();
  const std::vector<Tone> pattern = DoubleBeepTones();
  int count = 0;
  // Written as a sum because subtracting the sizes would wrap around when fewer tones than the
  // pattern were recorded.
  for (std::size_t i = 0; i + pattern.size() <= tones.size(); ++i) {
    if (std::equal(pattern.begin(), pattern.end(), tones.begin() + i)) {
      ++count;
      // Together with the loop's own step this skips the whole match, so no tone counts for two
      // beeps.
      i += pattern.size() - 1;
    }
  }
  return count;
}

}  // namespace zelm::test
