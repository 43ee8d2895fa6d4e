// Inserting new boxes from the palette and editing the default texts.
#include "edit/insert_symbol.h"

#include <array>
#include <string>

#include "edit/edit_support.h"
#include "edit/edit_texts.h"
#include "layout/layout.h"
#include "model/struk_u.h"
#include "model/tree_3d.h"
#include "ui/input_line.h"
#include "ui/pointer.h"
#include "ui/pointer_shapes.h"

namespace zelm {
namespace {

// Palette order: 1 ANWEISUNG, 2 WHILE, 3 REPEAT, 4 FOR, 5 IF, 6 CASE, 7 PROCEDURE, 8 PARALLEL,
// 9 EXIT.
constexpr std::array<ObjectKind, 9> kPaletteKinds = {
    ObjectKind::kAnweisung, ObjectKind::kWhile,    ObjectKind::kRepeat,
    ObjectKind::kFor,       ObjectKind::kIf,       ObjectKind::kCase,
    ObjectKind::kProcedure, ObjectKind::kParallel, ObjectKind::kExit,
};

// Indexed by area - 1, so the order must match kPaletteKinds. The size of this table is also the
// upper limit that EditDefaultTexts checks an area against.
constexpr std::array<const char*, 9> kPromptPrefixes = {
    "Anweisungs-", "While-",    "Repeat-", "For-Schleife oberer ", "If-", "Case-",
    "Prozedur-",   "Parallel-", "Exit-",
};

constexpr int kDefaultTextLength = 40;

// Gives the first text of a symbol; the further texts of FOR, IF and CASE are asked for separately
// in EditDefaultTexts. Any number outside 1 … 8 yields the EXIT text, so the caller checks the
// range first.
DefaultText& SymbolText(DefaultTexts& d, int area) {
  switch (area) {
    case 1:
      return d.statement;
    case 2:
      return d.whileText;
    case 3:
      return d.repeat;
    case 4:
      return d.forUpper;
    case 5:
      return d.ifText;
    case 6:
      return d.caseText;
    case 7:
      return d.call;
    case 8:
      return d.parallel;
    default:
      return d.exit;
  }
}

enum class Input { kAccepted, kCancelled, kFailed };

// Asks for one text, offering the present content of `field` as the start value. `field` and
// `accepted` change only on kAccepted; after Escape or a lack of memory both keep what they had.
Input AskDefaultText(EditContext& ctx, int y, std::string_view prompt, DefaultText& field,
                     std::string* accepted = nullptr) {
  const SystemSettings& sys = ctx.system();
  // The foreground goes into the low four bits and the background into the next four: foreground
  // 15 on background 1 gives 15 | 16 = 31. The masks keep a larger setting from spilling into the
  // other half.
  const int attribute = (sys.frameFg & 15) | ((sys.frameBg & 15) << 4);
  const InputLineResult r = InputLine(ctx.ui, 17, y, kDefaultTextLength, attribute, prompt,
                                      field.view(), CharRange(32, 255));
  if (r.noMemory) {
    StoreError(ctx, kErrorInputNoMemory);
    return Input::kFailed;
  }
  if (r.escaped) return Input::kCancelled;
  field = r.value;
  if (accepted != nullptr) *accepted = r.value;
  return Input::kAccepted;
}

}  // namespace

// The table index plus 1, which leaves 0 free to mean "not in the palette": WHILE stands at index
// 1 and gives 2.
int PaletteSymbolOf(ObjectKind kind) {
  for (std::size_t i = 0; i < kPaletteKinds.size(); ++i)
    if (kPaletteKinds[i] == kind) return static_cast<int>(i) + 1;
  return 0;
}

// Runs the whole drag: pointer shape, wait for the release, choice of the target, insertion, new
// layout. Each way out after the shape is set goes through `end`, which brings the arrow pointer
// back.
void InsertSymbol(EditContext& ctx, int objectKind, int clickKind) {
  Ui& ui = ctx.ui;
  const ObjectKind kind = static_cast<ObjectKind>(objectKind);
  // A code outside 0 … 255 becomes symbol 0 without a search, whatever the cast has made of it.
  const int symbol = objectKind >= 0 && objectKind < 256 ? PaletteSymbolOf(kind) : 0;
  PointerShapeId shape = PointerShapeId::kArrow;
  const ErrorCode shapeError = SymbolDragShape(symbol, shape);
  SetPointerShape(ui, shape);
  // The wait comes before the error check, so the gesture is over even when nothing can be
  // inserted, and before the target is looked up, because the pointer must stand at the release
  // point by then.
  WaitAllReleased(ui, ctx.areas);
  auto end = [&] { SetPointerShape(ui, PointerShapeId::kArrow); };
  if (shapeError != kOk) {
    // Nothing of an unknown kind is inserted.
    StoreError(ctx, shapeError);
    NoRedraw(ctx);
    return end();
  }

  const HitResult hit = DropTarget(ctx, ui.pointer.x, ui.pointer.y);
  if (hit.hit == nullptr) {
    ShowNotSupported(ctx);
    return end();
  }
  StrukObject* target = hit.hit;
  if (target->kind() == ObjectKind::kRoot) {
    ShowInsertOnRoot(ctx);
    return end();
  }

  ErrorCode code = kOk;
  switch (clickKind) {
    case kLongPressLeft:
    case kLongPressRight:
      // A new box never goes next to a branch head, but to the top of its branch.
      if (IsBranchHead(target->kind()) && target->below != nullptr) target = target->below;
      if (clickKind == kLongPressLeft) {
        InsertBelow(ctx.struk, target, kind, code);
      } else {
        InsertAbove(ctx.struk, target, kind, code);
      }
      break;
    case kLongPressBoth:
      // The parent decides, not the box that was hit. The refusal returns before the tree is
      // touched, so no new layout is needed.
      if (!TakesColumns(target->parent)) {
        ShowColumnOperatorError(ctx);
        return end();
      }
      InsertColumnAfter(ctx.struk, ColumnHead(target), kind, code);
      break;
    default:
      NoRedraw(ctx);
      return end();
  }
  // The layout and the redraw also follow a failed insertion; only the modified flag depends on
  // success.
  RelayoutActive(ctx.layout(), ctx.stack());
  if (code != kOk) {
    ui.lastError = code;
  } else {
    ctx.stack().modified = true;
  }
  ctx.view().redrawWorkspace = true;
  end();
}

// Each accepted answer is stored at once, so a later Escape ends the questions but does not take
// back the earlier texts.
void EditDefaultTexts(EditContext& ctx, int area) {
  NoRedraw(ctx);
  // Must come before the pointer is hidden and before `area - 1` is used as an index.
  if (area < 1 || area > static_cast<int>(kPromptPrefixes.size())) return;
  Ui& ui = ctx.ui;
  DefaultTexts& d = ctx.defaults();
  // Puts the input line level with the clicked symbol, 37 further down for each area: area 1 gives
  // 15, area 4 gives 126.
  const int y = 3 + 37 * (area - 1) + 12;
  HidePointer(ui);
  const std::string prompt =
      std::string(kPromptPrefixes[area - 1]) + edit_texts::kDefaultTextPrompt;
  if (AskDefaultText(ctx, y, prompt, SymbolText(d, area)) == Input::kAccepted) {
    switch (area) {
      case 4:
        AskDefaultText(ctx, y, edit_texts::kForLowerPrompt, d.forLower);
        break;
      case 5:
        // The No text is asked for only after the Yes text was accepted.
        if (AskDefaultText(ctx, y, edit_texts::kYesBranchPrompt, d.yesBranch) == Input::kAccepted)
          AskDefaultText(ctx, y, edit_texts::kNoBranchPrompt, d.noBranch);
        break;
      case 6: {
        std::string branch;
        // The typed text is needed twice: AskDefaultText stores it in `caseBranch`, and the copy
        // in `branch` goes to SetCaseBranchText.
        if (AskDefaultText(ctx, y, edit_texts::kCaseBranchPrompt, d.caseBranch, &branch) ==
            Input::kAccepted)
          SetCaseBranchText(d, branch);
        break;
      }
      default:
        break;
    }
  }
  ShowPointer(ui);
  // Keeps a button that is still down from being taken for the next action.
  WaitAllReleased(ui, ctx.areas);
}

}  // namespace zelm
