// The structogram stack dialog: its event loop, the list, marking, dragging and the buttons.
#include "overview/stack_dialog.h"

#include <algorithm>

#include "layout/workspace_icons.h"
#include "overview/call_hierarchy.h"
#include "overview/stack_icons.h"
#include "overview/stack_order.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "ui/area_table.h"
#include "ui/drawing.h"
#include "ui/error_report.h"
#include "ui/graphics_text.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace zelm {
namespace {

// Runs a modal list of the program's structograms over the editor screen's areas. Run polls
// pointer and keyboard, hands clicks to Pointer and keys to Key, and goes on until end_ is set; it
// returns chosen_, which a double click on a name fills. The marks live in the structogram
// records, not in the dialog, so the buttons, the drag and the stack_order helpers share one
// selection. Deleting, creating, sorting and moving first call BeforeChange, then change the
// chain, set the modified flag and redraw. The free functions at the end compute the list's
// geometry and the question texts and keep no state.
constexpr int kKeyEsc = 27;
constexpr int kKeyF1 = kExtendedKeyBase + 59;
constexpr int kKeyF9 = kExtendedKeyBase + 67;
constexpr int kIconShadow = 4;
constexpr int kIconSize = 32;
constexpr int kMarkerWidth = 258;
constexpr int kWhite = 15;
// Ticks between two scroll steps while a dragged name is held at the edge.
constexpr std::uint32_t kDragScrollTicks = 5;
// Bottom-row icons that a dropped name acts on.
constexpr int kDropWasteBin = 0;
constexpr int kDropSave = 6;
constexpr int kDropPrint = 7;
constexpr int kNoIcon = -1;

// Button labels for MessageBox, split at '|'. Its answers count from 1, so the callers test for 1
// as "Ja".
constexpr const char* kYesNo = "    Ja|   Nein";

// Left edge of tile k in the bottom row: tiles are 32 pixels wide and 43 apart, so slot 6 starts
// at 298. Drag turns a drop position back into a slot with the same 40 and 43; change them
// together.
int SlotX(int k) { return 40 + 43 * k; }

std::string_view NameOf(const StrukObject* root) {
  const ObjectName* name = root->record.Name();
  return name != nullptr ? name->view() : std::string_view();
}

class Dialog {
 public:
  explicit Dialog(OverviewContext& ctx)
      : ctx_(ctx),
        ui_(ctx.ui),
        stack_(ctx.stack()),
        g_(ctx.geometry()),
        list_(ListLayoutFor(g_)),
        areas_(EditorScreenAreas(g_.maxX, g_.maxY, true)) {}

  StrukObject* Run();

 private:
  // --- Drawing -----------------------------------------------------------------------------
  void DrawView();
  void DrawIcons();
  void DrawTileIcon(int slot, const Icon& icon, int fg);
  void DrawSortIcon();
  void DrawList();
  void DrawSlot(int slot);
  void RedrawIndex(int index);
  void DrawMarker(int slot);

  // --- Actions -----------------------------------------------------------------------------
  void Pointer(int area, int kind);
  void Key(int code);
  void WasteBin();
  void NewStructogram();
  void CallHierarchy();
  void Load();
  void Save(bool asSource);
  void Print(bool settings);
  void Help();
  void Sort(bool toggle);
  void PageView();
  void ListClick(int kind);
  void Select(int index);
  void Drag(int index);
  void MoveMarked(int target);
  void DeleteMarked();

  int Count() const { return StructogramCount(stack_); }
  // What print and source generation work on: the marked structograms, or the whole stack when
  // none is marked, in stack order either way.
  StructogramOrder Chosen() const {
    StructogramOrder marked = MarkedStructograms(stack_);
    return marked.empty() ? StackOrder(stack_) : marked;
  }
  // Must come before the first change of an action, because the undo step has to record the old
  // program.
  void BeforeChange(const char* label) {
    if (ctx_.hooks.beforeChange) ctx_.hooks.beforeChange(label);
  }
  // Runs a service hook, or says that it is not available.
  template <typename Fn>
  void Service(const Fn& hook, auto&&... args) {
    if (hook) {
      hook(args...);
    } else if (ctx_.hooks.unavailable) {
      ctx_.hooks.unavailable();
    }
  }
  // Brings the first shown index back into the list after names have gone. With 38 rows, offset 76
  // and 70 names left, one step back gives 38; an empty list ends at 0.
  void ClampOffset() {
    while (offset_ > 0 && offset_ >= Count()) offset_ = ScrollBack(list_, offset_);
  }
  // Waits until every button is up; keys typed meanwhile stay for whoever reads next.
  void WaitButtonsUp() {
    while (ButtonDown(ui_, kButtonLeft | kButtonRight | kButtonMiddle)) ui_.platform.Idle();
  }
  bool Shift() { return (ui_.platform.keyboard.ShiftFlags() & (kShiftLeft | kShiftRight)) != 0; }
  bool Ctrl() { return (ui_.platform.keyboard.ShiftFlags() & kShiftCtrl) != 0; }

  // Members are initialized in this order, and list_ and areas_ are computed from g_, so they must
  // stay declared after it.
  OverviewContext& ctx_;
  Ui& ui_;
  StructogramStack& stack_;
  const ScreenGeometry& g_;
  StackListLayout list_;
  AreaTable areas_;
  // Index of the first name shown. It moves by whole columns from 0, so it stays a multiple of
  // list_.rows.
  int offset_ = 0;
  // Index where a range marked with Shift starts, or -1 for none. It is a position and not a
  // pointer, so sorting, deleting, loading and dragging reset it.
  int anchor_ = -1;
  bool descending_ = false;
  bool end_ = false;
  StrukObject* chosen_ = nullptr;
};

// --- Drawing -------------------------------------------------------------------------------

void Dialog::DrawView() {
  HidePointer(ui_);
  SetOutputViewPort(ui_, 0, 0, g_.maxX, g_.maxY, true);
  DrawWorkspaceFrame(ctx_.screen, stack_.programName.view());
  HidePointer(ui_);
  DrawIcons();
  DrawList();
  ShowPointer(ui_);
}

void Dialog::DrawTileIcon(int slot, const Icon& icon, int fg) {
  const SystemSettings& s = ctx_.system();
  const int x = SlotX(slot);
  const int y = g_.BottomRowY();
  // The shadow goes first so that the tile covers it. The second plane is dereferenced unchecked,
  // so each icon passed in must have one.
  DrawIconShadow(ui_, x + kIconShadow, y, *icon.second, kIconShadow, s.surfaceFg);
  DrawIcon(ui_, x, y, icon, fg, s.controlBg);
}

void Dialog::DrawSortIcon() {
  // The pointer stays hidden on return; Sort and DrawView show it again.
  HidePointer(ui_);
  DrawTileIcon(1,
               GetStackIcon(descending_ ? StackIcon::kSortDescending : StackIcon::kSortAscending),
               ctx_.system().controlFg);
}

void Dialog::DrawIcons() {
  const SystemSettings& s = ctx_.system();
  DrawSortIcon();
  DrawTileIcon(2, GetStackIcon(StackIcon::kNewStructogram), s.controlFg);
  DrawTileIcon(3, GetStackIcon(StackIcon::kCallHierarchy), s.controlFg);
  // Disabled: the picture in the surface colour.
  DrawTileIcon(4, GetWorkspaceIcon(WorkspaceIcon::kSettings), s.surfaceBg);
  DrawTileIcon(9, GetWorkspaceIcon(WorkspaceIcon::kEnd), s.surfaceBg);
}

void Dialog::DrawSlot(int slot) {
  const SystemSettings& s = ctx_.system();
  // Slots run down a column before going on to the next: with 38 rows, slot 40 is column 1, row 2.
  const int column = slot / list_.rows;
  const int row = slot % list_.rows;
  const int x = list_.ColumnX(column);
  const int y = list_.RowY(row);
  const StrukObject* root = StructogramAt(stack_, offset_ + slot);
  const bool marked = root != nullptr && IsMarked(root);
  // The row is filled even when it is unmarked or empty, so a repaint also removes an old
  // highlight. Marked names swap the two workspace colours.
  SetDrawColor(ui_, marked ? s.workspaceFg : s.workspaceBg);
  FillRect(ui_, x, y, StackListLayout::kNameWidth, StackListLayout::kRowPitch);
  if (root == nullptr) return;
  SetTextBackground(ui_, kTransparent);
  SetDrawColor(ui_, marked ? s.workspaceBg : s.workspaceFg);
  DrawCharText(ui_, x, y + 1, NameOf(root));
}

void Dialog::DrawList() {
  HidePointer(ui_);
  SetOutputViewPort(ui_, 0, 0, g_.maxX, g_.maxY, true);
  ClearWorkspace(ctx_.screen, kStackDialogTitle);
  HidePointer(ui_);
  // Fewer rows are drawn when the list ends on this page: 80 names from offset 38 with 76 places
  // leave 42 slots.
  const int shown = std::min(list_.PerPage(), std::max(0, Count() - offset_));
  for (int slot = 0; slot < shown; ++slot) DrawSlot(slot);
  ShowPointer(ui_);
}

void Dialog::RedrawIndex(int index) {
  const int slot = index - offset_;
  if (slot < 0 || slot >= list_.PerPage()) return;
  HidePointer(ui_);
  DrawSlot(slot);
  ShowPointer(ui_);
}

// The drop marker under a row: a white line over 258 pixels with a wedge at its left end, in
// exclusive-or mode so that drawing it twice removes it.
void Dialog::DrawMarker(int slot) {
  Graphics& gr = ui_.platform.graphics;
  const int x = list_.ColumnX(slot / list_.rows);
  const int y = list_.RowY(slot % list_.rows) + StackListLayout::kRowPitch - 1;
  HidePointer(ui_);
  gr.SetWriteMode(kXorPut);
  SetDrawColor(ui_, kWhite);
  gr.Line(x, y, x + kMarkerWidth - 1, y);
  // Three upright strokes of 3, 5 and 7 pixels form the wedge. They do not overlap the line or one
  // another, which matters because a pixel hit twice in this mode would vanish.
  for (int i = 1; i <= 3; ++i) gr.Line(x - i, y - i, x - i, y + i);
  // Back to plain copying, or whatever is drawn next would be combined with the picture below it.
  gr.SetWriteMode(kCopyPut);
  ShowPointer(ui_);
}

// --- The loop ------------------------------------------------------------------------------

StrukObject* Dialog::Run() {
  // Marks are kept in the records and could remain from an earlier use, so the dialog starts by
  // removing them.
  ClearMarks(stack_);
  DrawView();
  while (!end_) {
    ShowPointer(ui_);
    const PollResult r = PollClick(ui_, areas_);
    if (r.kind == kNoPointerAction) {
      // Keys arrive as negative events, so Esc comes as -27. Enter has its own event and becomes
      // 13, which Key ignores.
      if (r.event < 0) Key(r.event == kEventEnter ? 13 : -r.event);
      continue;
    }
    Pointer(r.event, r.kind);
  }
  // Waits so that the press that ended the dialog is not still held when the caller reads the
  // mouse.
  WaitButtonsUp();
  SetPointerShape(ui_, PointerShapeId::kArrow);
  ctx_.view().redrawAll = true;
  return chosen_;
}

void Dialog::Key(int code) {
  if (code == kKeyEsc) {
    end_ = true;
  } else if (code == kKeyF1) {
    Help();
  } else if (code == kKeyF9) {
    PageView();
  }
}

void Dialog::Pointer(int area, int kind) {
  // The right button leaves from any area. chosen_ stays null, so the active structogram is not
  // reported as picked.
  if (kind == kClickRight || kind == kLongPressRight) {
    end_ = true;
    return;
  }
  // The list gets its click while the button may still be down, since a drag lives on the held
  // button. ListClick does its own waiting.
  if (area == kAreaWorkspace) {
    ListClick(kind);
    return;
  }
  // A button acts once it is let go.
  WaitButtonsUp();
  const bool doubleLeft = kind == kDoubleClickLeft;
  switch (area) {
    case kAreaScrollUpTop:
    case kAreaScrollUpBottom:
    case kAreaScrollLeftLeft:
    case kAreaScrollLeftRight:
      offset_ = ScrollBack(list_, offset_);
      DrawList();
      break;
    case kAreaScrollDownTop:
    case kAreaScrollDownBottom:
    case kAreaScrollRightLeft:
    case kAreaScrollRightRight:
      offset_ = ScrollForward(list_, offset_, Count());
      DrawList();
      break;
    case kAreaWasteBin:
      WasteBin();
      break;
    // The area table is the editor screen's, so these areas carry the names of its buttons; here
    // the same places show the new-structogram and call-hierarchy icons.
    case kAreaStackDialog:
      NewStructogram();
      break;
    case kAreaClipboard:
      CallHierarchy();
      break;
    case kAreaLoad:
      Load();
      break;
    case kAreaSave:
      Save(doubleLeft);
      break;
    case kAreaPrint:
      Print(doubleLeft);
      break;
    case kAreaHelp:
      Help();
      break;
    case kAreaSort:
      Sort(doubleLeft);
      break;
    default:
      break;
  }
}

// --- Buttons -------------------------------------------------------------------------------

void Dialog::WasteBin() {
  // Without marks the bin means the whole program. This question appears whatever binConfirm says;
  // that setting governs the single deletions in DeleteMarked.
  if (MarkedCount(stack_) == 0) {
    const int answer = MessageBox(
        ui_, 2, "|Gesamtprogramm (d.h. ALLE|Struktogramme) unwiderruflich|L\x99SCHEN?", 2, kYesNo);
    if (answer == 1) {
      BeforeChange("Gesamtprogramm l\x94schen");
      const ErrorCode code = ResetProgram(ctx_.struk, stack_);
      if (code != kOk) ReportError(ui_, code);
      stack_.modified = true;
      offset_ = 0;
      anchor_ = -1;
      DrawView();
    }
  } else {
    DeleteMarked();
  }
  ShowFreeMemory(ctx_.screen);
}

void Dialog::DeleteMarked() {
  bool recorded = false;
  // Goes to the lowest structogram first, then works upwards through the chain.
  StrukObject* root = stack_.stackHead;
  while (root != nullptr && root->below != nullptr) root = root->below;
  while (root != nullptr) {
    // Fetched before the deletion, since root may not be read afterwards.
    StrukObject* above = root->above;
    if (IsMarked(root)) {
      // Stands for "Ja" when no confirmation is wanted. Answer 3 ends the loop but keeps the
      // deletions already made; any other answer than 1 skips this one structogram.
      int answer = 1;
      if (ctx_.system().binConfirm) {
        answer = MessageBox(ui_, 2, DeleteQuestion(NameOf(root)), 2, "    Ja|   Nein| ABBRUCH");
      }
      if (answer == 3) break;
      if (answer == 1) {
        // Recorded at the first real deletion: several deletions make one undo step, and refusing
        // them all makes none.
        if (!recorded) BeforeChange("Struktogramme l\x94schen");
        recorded = true;
        const ErrorCode code = DeleteStructogram(ctx_.struk, stack_, root);
        if (code != kOk) ReportError(ui_, code);
        stack_.modified = true;
      }
    }
    root = above;
  }
  anchor_ = -1;
  ClampOffset();
  DrawList();
}

void Dialog::NewStructogram() {
  const SystemSettings& s = ctx_.system();
  // Text attribute with the foreground in the low four bits and the background in the next four:
  // foreground 15 on background 1 gives 0x1F.
  const int attribute = (s.workspaceFg & 0x0F) | ((s.workspaceBg & 0x0F) << 4);
  HidePointer(ui_);
  const InputLineResult r =
      InputLine(ui_, g_.WorkspaceX() + 5, g_.WorkspaceY() + g_.WorkspaceHeight() - 11,
                static_cast<int>(ObjectName::Capacity()), attribute, "Neues Struktogramm: ", "",
                CharRange(32, 255));
  ShowPointer(ui_);
  if (r.noMemory) {
    ReportError(ui_, kErrorInputNoMemory);
    return;
  }
  if (r.escaped || r.value.empty()) return;
  BeforeChange("Neues Struktogramm");
  ErrorCode code = kOk;
  StrukObject* root = NewProcedure(ctx_.struk, stack_, r.value, code);
  if (root == nullptr) {
    ReportError(ui_, code);
  } else {
    stack_.modified = true;
    SetActive(stack_, root);
    if (stack_.hooks.resetScroll) stack_.hooks.resetScroll();
    if (stack_.hooks.layoutActive) stack_.hooks.layoutActive(true);
    // The layout hook returns nothing, so an error is picked up from the shared field. Clearing it
    // keeps it from being reported a second time.
    if (ctx_.ui.lastError != kOk) {
      ReportError(ui_, ctx_.ui.lastError);
      ctx_.ui.lastError = kOk;
    }
  }
  DrawList();
}

void Dialog::CallHierarchy() {
  const int answer = MessageBox(
      ui_, 1, "|Wollen Sie eine Aufruf-|Hierarchie der vorhandenen|Prozeduren?", 1, kYesNo);
  if (answer != 1) return;
  ShowCallHierarchy(ctx_);
  DrawView();
}

void Dialog::Load() {
  Service(ctx_.hooks.load);
  // Loading may replace the stack, so neither the old anchor position nor the old offset can be
  // relied on.
  anchor_ = -1;
  ClampOffset();
  DrawView();
}

void Dialog::Save(bool asSource) {
  const bool anyMarked = MarkedCount(stack_) > 0;
  if (MessageBox(ui_, 2, SaveQuestion(anyMarked, asSource), 1, kYesNo) != 1) return;
  if (asSource) {
    Service(ctx_.hooks.generate, Chosen());
  } else {
    Service(ctx_.hooks.saveSelected, anyMarked);
  }
  DrawView();
}

void Dialog::Print(bool settings) {
  if (settings) {
    Service(ctx_.hooks.printerSettings);
  } else {
    const bool anyMarked = MarkedCount(stack_) > 0;
    if (MessageBox(ui_, 2, PrintQuestion(anyMarked), 1, kYesNo) != 1) return;
    Service(ctx_.hooks.print, Chosen());
  }
  DrawView();
}

void Dialog::Help() {
  Service(ctx_.hooks.showHelp, std::string_view(kStackHelpTopic));
  DrawView();
}

void Dialog::Sort(bool toggle) {
  // A double click just flips the direction and its icon; the chain is sorted by the next single
  // click.
  if (toggle) {
    descending_ = !descending_;
    DrawSortIcon();
    ShowPointer(ui_);
    return;
  }
  const bool anyMarked = MarkedCount(stack_) > 0;
  if (MessageBox(ui_, 1, SortQuestion(anyMarked, descending_), 1, kYesNo) != 1) return;
  const StructogramOrder order = SortedOrder(stack_, anyMarked, descending_);
  // An order that is already right records no undo step and leaves the modified flag alone.
  if (order != StackOrder(stack_)) {
    BeforeChange("Struktogramme sortieren");
    const ErrorCode code = ApplyOrder(stack_, order);
    if (code != kOk) ReportError(ui_, code);
    // Set even after an error, because ApplyOrder can stop with some structograms already moved.
    stack_.modified = true;
  }
  anchor_ = -1;
  DrawList();
}

void Dialog::PageView() {
  // The page view covers the whole screen: the editor screen's own icons first.
  DrawScreen(ctx_.screen);
  // The page view shows the active structogram, so the first marked one is made active beforehand.
  // Without marks the active one stays.
  const StructogramOrder marked = MarkedStructograms(stack_);
  if (!marked.empty()) {
    SetActive(stack_, marked.front());
    if (stack_.hooks.resetScroll) stack_.hooks.resetScroll();
  }
  Service(ctx_.hooks.pageView);
  DrawScreen(ctx_.screen);
  DrawView();
}

// --- The list ------------------------------------------------------------------------------

void Dialog::ListClick(int kind) {
  const int slot = ListSlotAt(list_, ui_.pointer.x, ui_.pointer.y);
  const int index = slot < 0 ? -1 : offset_ + slot;
  StrukObject* root = index < 0 ? nullptr : StructogramAt(stack_, index);
  if (root == nullptr) {
    WaitButtonsUp();
    return;
  }
  // Must come before WaitButtonsUp: Drag loops as long as the left button is held and would end at
  // once after the wait. With Shift or Ctrl a long press counts as a plain selection.
  if (kind == kLongPressLeft && !Shift() && !Ctrl()) {
    Drag(index);
    return;
  }
  WaitButtonsUp();
  if (kind == kDoubleClickLeft) {
    SetActive(stack_, root);
    if (stack_.hooks.resetScroll) stack_.hooks.resetScroll();
    chosen_ = root;
    end_ = true;
    return;
  }
  Select(index);
}

void Dialog::Select(int index) {
  StrukObject* root = StructogramAt(stack_, index);
  const bool shift = Shift();
  const bool ctrl = Ctrl();
  // Ctrl wins over Shift. It sets no anchor, so a Shift click after marking with Ctrl alone acts
  // like a simple click.
  if (ctrl) {
    SetMarked(root, !IsMarked(root));
    if (MarkedCount(stack_) == 0) anchor_ = -1;
    RedrawIndex(index);
    return;
  }
  // The anchor stays put, so further Shift clicks stretch or shrink the range from the same start:
  // anchor 3, then clicks on 7 and 5, leaves 3 to 5 marked.
  if (shift && anchor_ >= 0) {
    MarkRange(stack_, anchor_, index);
    DrawList();
    return;
  }
  const int before = MarkedCount(stack_);
  // A click on the sole marked name removes its mark; with several marked, the click reduces the
  // selection to this name.
  const bool onlyThis = before == 1 && IsMarked(root);
  ClearMarks(stack_);
  if (onlyThis) {
    anchor_ = -1;
  } else {
    SetMarked(root, true);
    anchor_ = index;
  }
  // Only this row changed, or several did.
  if (before == 0 || onlyThis) {
    RedrawIndex(index);
  } else {
    DrawList();
  }
}

void Dialog::Drag(int index) {
  SetPointerShape(ui_, PointerShapeId::kObjectDrag);
  StrukObject* root = StructogramAt(stack_, index);
  // Dragging a marked name takes the whole selection along; dragging an unmarked one replaces the
  // selection with it.
  if (!IsMarked(root)) {
    ClearMarks(stack_);
    SetMarked(root, true);
    DrawList();
  }
  int marker = -1;
  bool dragShape = true;
  // Set back by one interval so that the first scroll at the edge happens at once. The unsigned
  // difference below also holds when the tick counter wraps.
  std::uint32_t lastScroll = ui_.platform.clock.Ticks() - kDragScrollTicks;
  const int wsLeft = g_.WorkspaceX();
  const int wsTop = g_.WorkspaceY();
  const int wsRight = wsLeft + g_.WorkspaceWidth() - 1;
  const int barTop = g_.BottomRowY();
  int x = ui_.pointer.x;
  int y = ui_.pointer.y;
  while (ButtonDown(ui_, kButtonLeft)) {
    x = PointerX(ui_);
    y = PointerY(ui_);
    const bool overBar = y >= barTop && y < barTop + kIconSize;
    // True just when the pointer has crossed the bar's edge, so the shape is not set again on each
    // turn.
    if (overBar == dragShape) {
      dragShape = !overBar;
      SetPointerShape(ui_, dragShape ? PointerShapeId::kObjectDrag : PointerShapeId::kArrow);
    }
    int step = 0;
    // Left or above scrolls back, right or below forward; forward wins if both apply, as at the
    // upper right corner. The limit of 35 lies below the 32-pixel icons, so resting on one does
    // not scroll by its height.
    if (x < wsLeft || y < wsTop) step = -1;
    if (x > wsRight || y > barTop + 35) step = 1;
    const std::uint32_t now = ui_.platform.clock.Ticks();
    if (step != 0 && now - lastScroll >= kDragScrollTicks) {
      const int next =
          step < 0 ? ScrollBack(list_, offset_) : ScrollForward(list_, offset_, Count());
      lastScroll = now;
      if (next != offset_) {
        offset_ = next;
        DrawList();  // the marker goes with the old picture
        marker = -1;
      }
    }
    const int slot = ListSlotAt(list_, x, y);
    if (slot != marker) {
      // The old marker is erased by drawing it again at its old slot, so marker must match what is
      // on the screen. That is why the scroll above resets it to -1 after the redraw.
      if (marker >= 0) DrawMarker(marker);
      marker = slot;
      if (marker >= 0) DrawMarker(marker);
      continue;
    }
    ui_.platform.Idle();
  }
  if (marker >= 0) DrawMarker(marker);
  int icon = kNoIcon;
  // The gap of 11 pixels to the right of an icon counts for that icon: x = 300 gives 260 / 43 = 6,
  // the save button. Left of 40 there is no icon.
  if (y >= barTop && y < barTop + kIconSize && x >= 40) icon = (x - 40) / 43;
  if (icon == kNoIcon) {
    const int slot = ListSlotAt(list_, x, y);
    // The slot may lie below the last name; the index is then past the end and means the end of
    // the stack.
    if (slot >= 0) MoveMarked(offset_ + slot);
  } else if (icon == kDropWasteBin) {
    DeleteMarked();
    ShowFreeMemory(ctx_.screen);
  } else if (icon == kDropSave) {
    Service(ctx_.hooks.saveSelected, true);
    DrawView();
  } else if (icon == kDropPrint) {
    Service(ctx_.hooks.print, MarkedStructograms(stack_));
    DrawView();
  }
  SetPointerShape(ui_, PointerShapeId::kArrow);
  // The marks go after every drop, including a refused move or a cancelled deletion.
  ClearMarks(stack_);
  anchor_ = -1;
  DrawList();
}

void Dialog::MoveMarked(int target) {
  const MovePlan plan = PlanMoveMarked(stack_, target);
  switch (plan.refusal) {
    case MoveRefusal::kFirstMarked:
      ShowNotice(ui_, kFirstMarkedMessage);
      return;
    case MoveRefusal::kBetweenMarked:
      ShowNotice(ui_, kBetweenMarkedMessage);
      return;
    case MoveRefusal::kLastMarked:
      ShowNotice(ui_, kLastMarkedMessage);
      return;
    case MoveRefusal::kNone:
      break;
  }
  // The order is empty for an empty stack. A drop that changes nothing must not leave an undo
  // step.
  if (plan.order.empty() || plan.order == StackOrder(stack_)) return;
  BeforeChange("Struktogramme verschieben");
  const ErrorCode code = ApplyOrder(stack_, plan.order);
  if (code != kOk) ReportError(ui_, code);
  stack_.modified = true;
}

}  // namespace

StackListLayout ListLayoutFor(const ScreenGeometry& g) {
  StackListLayout l;
  l.left = g.WorkspaceX();
  l.top = g.WorkspaceY();
  l.rows =
      std::max(1, (g.WorkspaceHeight() - StackListLayout::kListTop) / StackListLayout::kRowPitch);
  // Room left after the first column: a workspace 640 wide gives 640 - 2 - 256 = 382, so one more
  // column of 280 fits and there are 2. A narrower one still gets one column.
  const int room = g.WorkspaceWidth() - 2 - StackListLayout::kNameWidth;
  l.columns = room < 0 ? 1 : 1 + room / StackListLayout::kColumnPitch;
  return l;
}

int ListSlotAt(const StackListLayout& l, int x, int y) {
  if (y < l.RowY(0) || y >= l.Bottom() || x < l.left) return -1;
  const int row = (y - l.RowY(0)) / StackListLayout::kRowPitch;
  // More than 280 pixels right of the workspace's edge is the next column.
  const int column =
      std::min(l.columns - 1, std::max(0, x - l.left - 1) / StackListLayout::kColumnPitch);
  // Inverse of the split in DrawSlot: column 1, row 2 with 38 rows is slot 40. The slot need not
  // hold a name.
  return column * l.rows + row;
}

int ScrollBack(const StackListLayout& l, int offset) { return std::max(0, offset - l.rows); }

int ScrollForward(const StackListLayout& l, int offset, int count) {
  // Stays put when no name would be left to show: with 38 rows and 76 names, offset 0 goes to 38,
  // and 38 stays.
  return offset + l.rows < count ? offset + l.rows : offset;
}

// '|' starts a new line in the box; unmarked and as source this gives "Alle Struktogramme", then
// "als Quelltextskelett speichern?".
std::string SaveQuestion(bool anyMarked, bool asSource) {
  return std::string("|") + (anyMarked ? "Die selektierten" : "Alle") + " Struktogramme|" +
         (asSource ? "als Quelltextskelett " : "") + "speichern?";
}

std::string PrintQuestion(bool anyMarked) {
  return std::string("|") + (anyMarked ? "Die selektierten" : "Alle") + " Struktogramme|drucken?";
}

std::string SortQuestion(bool anyMarked, bool descending) {
  return std::string("|") + (anyMarked ? "Die selektierten" : "Alle") +
         " Struktogramme|alphabetisch " + (descending ? "absteigend" : "aufsteigend") +
         "|sortieren?";
}

std::string DeleteQuestion(std::string_view name) {
  return "|Struktogramm|\xAF" + std::string(name) + "\xAE|unwiderruflich l\x94schen?";
}

StrukObject* StackDialog(OverviewContext& ctx) { return Dialog(ctx).Run(); }

}  // namespace zelm
