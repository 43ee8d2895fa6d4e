// Struk_U: creating, initialising, inserting, deleting and copying boxes.
#include "model/struk_u.h"

#include <algorithm>
#include <utility>

#include "model/tree_3d.h"

namespace zelm {
namespace {

// For FOR this is only the lower text; InitRecord stores the upper one in text2 itself.
std::string_view DefaultTextOf(const DefaultTexts& d, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kAnweisung:
      return d.statement;
    case ObjectKind::kProcedure:
      return d.call;
    case ObjectKind::kExit:
      return d.exit;
    case ObjectKind::kWhile:
      return d.whileText;
    case ObjectKind::kRepeat:
      return d.repeat;
    case ObjectKind::kFor:
      return d.forLower;
    case ObjectKind::kIf:
      return d.ifText;
    case ObjectKind::kCase:
      return d.caseText;
    case ObjectKind::kParallel:
      return d.parallel;
    case ObjectKind::kXCase:
      return d.caseBranch;
    default:
      return "*";  // UNDEFINED, ROOT, XIF
  }
}

// One default column of a new box: its head and, below a branch head, the place holder.
bool AddBranch(StrukContext& ctx, StrukObject* box, ObjectKind headKind) {
  ErrorCode code = kOk;
  StrukObject* head = AppendColumn(ctx, box, headKind, code);
  if (head == nullptr) return false;
  // An UNDEFINED head is the place holder already. Calling InsertBelow on it would delete it and
  // put another in its place.
  if (headKind == ObjectKind::kUndefined) return true;
  return InsertBelow(ctx, head, ObjectKind::kUndefined, code) != nullptr;
}

// Runs in mutual recursion with AppendColumn and CreateObject. It ends after one or two levels,
// because the boxes added here are UNDEFINED, XIF or XCASE, which take the default case and get no
// children.
bool BuildDefaultChildren(StrukContext& ctx, StrukObject* box) {
  ErrorCode code = kOk;
  ObjectRecord& record = box->record;
  switch (record.kind) {
    case ObjectKind::kRoot:
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      return AppendColumn(ctx, box, ObjectKind::kUndefined, code) != nullptr;
    case ObjectKind::kIf: {
      if (!AddBranch(ctx, box, ObjectKind::kXIf) || !AddBranch(ctx, box, ObjectKind::kXIf)) {
        return false;
      }
      // AppendColumn adds on the right, so the first branch made is the yes column and its right
      // neighbour the no column. Their texts replace the "*" that InitRecord gave both heads.
      StrukObject* yes = box->firstChild;
      StrukObject* no = yes->rightColumn;
      SetText(ctx.defaults.yesBranch, yes->record.text);
      SetText(ctx.defaults.noBranch, no->record.text);
      return !yes->record.text.IsNull() && !no->record.text.IsNull();
    }
    case ObjectKind::kCase:
    case ObjectKind::kParallel: {
      const ObjectKind branch =
          record.kind == ObjectKind::kCase ? ObjectKind::kXCase : ObjectKind::kUndefined;
      // A CASE gets three columns of XCASE with an UNDEFINED below it; a PARALLEL gets three
      // columns that consist of one UNDEFINED each.
      for (int k = 0; k < 3; ++k) {
        if (!AddBranch(ctx, box, branch)) return false;
      }
      ColumnsFields& columns = *record.ColumnsPart();
      // The table comes from the heap of the box. If that fails, CreateObject drops its ObjectPtr,
      // and the columns already linked go with the box.
      if (!columns.columns.Allocate(*box->heap)) return false;
      columns.columnCount = 3;
      return true;
    }
    default:
      return true;
  }
}

// A CASE or PARALLEL has room for kMaxColumns columns in its table; no more may be added.
bool ColumnsFull(const StrukObject* parent) {
  // A null parent means a column outside any box, for which no limit applies.
  return parent != nullptr && HasColumnTable(parent->kind()) &&
         ColumnCountOf(parent) >= kMaxColumns;
}

// The copy is stored in the heap of the destination. A null source giving a null copy is a
// success; only a text that was there and came out null counts as a failure.
bool CopyTextInto(const TextLines& from, TextLines& to) {
  to = CopyText(from, to.heap());
  return from.IsNull() || !to.IsNull();
}

// Copies the record fields that a copy takes over; false when a text could not be stored.
bool CopyRecord(const ObjectRecord& from, ObjectRecord& to) {
  // `to` must already be initialised with the kind of `from`, as CopyObject ensures through
  // CreateObject. The branches below dereference the matching part of `to` without testing it for
  // null.
  to.textWidth = from.textWidth;
  to.textHeight = from.textHeight;
  if (!CopyTextInto(from.text, to.text)) return false;
  to.textSize = from.textSize;
  to.boxWidth = from.boxWidth;
  to.boxHeight = from.boxHeight;
  to.boxWidthOut = from.boxWidthOut;
  to.boxHeightOut = from.boxHeightOut;
  to.textRotated = from.textRotated;
  if (const RootFields* root = from.RootPart()) {
    RootFields& copy = *to.RootPart();
    copy.name = root->name;
    copy.nameSize = root->nameSize;
    copy.centerName = root->centerName;
    copy.rotateName = root->rotateName;
    if (!CopyTextInto(root->parameters, copy.parameters)) return false;
  } else if (const CallFields* call = from.CallPart()) {
    CallFields& copy = *to.CallPart();
    copy.name = call->name;
    copy.nameSize = call->nameSize;
    if (!CopyTextInto(call->parameters, copy.parameters)) return false;
  } else if (const LoopFields* loop = from.LoopPart()) {
    to.LoopPart()->body = loop->body;
  } else if (const ForFields* f = from.ForPart()) {
    ForFields& copy = *to.ForPart();
    copy.body = f->body;
    copy.text2Size = f->text2Size;
    copy.text2Rotated = f->text2Rotated;
    if (!CopyTextInto(f->text2, copy.text2)) return false;
  } else if (const IfFields* alt = from.IfPart()) {
    *to.IfPart() = *alt;
  } else if (const ColumnsFields* columns = from.ColumnsPart()) {
    ColumnsFields& copy = *to.ColumnsPart();
    // Clamping keeps the loop within the kMaxColumns entries of the table, whatever the source
    // says: -1 becomes 0.
    const int count = std::clamp<int>(columns->columnCount, 0, kMaxColumns);
    copy.columnCount = static_cast<std::int16_t>(count);
    if (!columns->columns.IsNull() && !copy.columns.IsNull()) {
      // The entries are copied one by one into the table that the copy already owns, so the two
      // boxes share no block.
      for (int k = 0; k < count; ++k) copy.columns[k] = columns->columns[k];
    }
  }
  return true;
}

}  // namespace

// Serves new boxes and boxes that are reset in place. It replaces the record's contents but leaves
// links and children alone, so a caller that resets a box removes the children first and adds
// default columns itself. A CASE or PARALLEL has no column table after this call;
// BuildDefaultChildren allocates it.
ErrorCode InitRecord(StrukContext& ctx, TreeNode* node, ObjectKind kind) {
  if (node == nullptr) return kStrukInitNull;
  const DefaultTexts& d = ctx.defaults;
  Heap& heap = *node->heap;
  ObjectRecord& r = node->record;
  MarkLayoutChanged(node);
  r.kind = kind;
  r.textWidth = r.textWidthOut = d.defaultWidth;
  r.textHeight = r.textHeightOut = d.defaultHeight;
  r.textSize = 1.0;
  r.boxWidth = r.boxWidthOut = static_cast<std::int16_t>(d.defaultWidth + 6);
  r.boxHeight = r.boxHeightOut = static_cast<std::int16_t>(d.defaultHeight + 6);
  r.textRotated = false;
  SetText(DefaultTextOf(d, kind), r.text);

  // A text that cannot be stored does not stop the initialisation: the kind and its fields still
  // end up matching, and only the return code reports the loss.
  bool textsStored = true;
  switch (kind) {
    case ObjectKind::kRoot: {
      RootFields& root = r.kindFields.emplace<RootFields>(heap);
      root.centerName = d.centerNameDefault;
      root.rotateName = d.rotateNameDefault;
      SetText(d.parameters, root.parameters);
      textsStored = !root.parameters.IsNull();
      break;
    }
    case ObjectKind::kProcedure:
    case ObjectKind::kExit: {
      CallFields& call = r.kindFields.emplace<CallFields>(heap);
      // PROCEDURE and EXIT both start with the call text as their name. The parameters of an EXIT
      // stay null, which is not counted as a failure.
      call.name = d.call.view();
      if (kind == ObjectKind::kProcedure) {
        SetText(d.parameters, call.parameters);
        textsStored = !call.parameters.IsNull();
      }
      break;
    }
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
      r.kindFields.emplace<LoopFields>();
      break;
    case ObjectKind::kFor: {
      ForFields& f = r.kindFields.emplace<ForFields>(heap);
      f.text2Width = f.text2WidthOut = d.defaultWidth;
      f.text2Height = f.text2HeightOut = d.defaultHeight;
      SetText(d.forUpper, f.text2);
      textsStored = !f.text2.IsNull();
      break;
    }
    case ObjectKind::kIf:
      r.kindFields.emplace<IfFields>();
      break;
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      r.kindFields.emplace<ColumnsFields>();
      break;
    case ObjectKind::kXCase:
      r.kindFields.emplace<std::monostate>();
      // Replaces the general text extents set above; the box sizes keep the values derived from
      // the default extents.
      r.textWidth = r.textWidthOut = d.branchWidth;
      r.textHeight = r.textHeightOut = d.branchHeight;
      break;
    default:
      r.kindFields.emplace<std::monostate>();
      break;
  }
  // Only a PARALLEL may be without a text; for other kinds a null text means that storing it
  // failed.
  if (r.text.IsNull() && kind != ObjectKind::kParallel) textsStored = false;
  return textsStored ? kOk : kStrukTextNotStored;
}

ObjectPtr CreateObject(StrukContext& ctx, ObjectKind kind, ErrorCode& code) {
  // Set in advance, so that every early return below reports this code, whichever step failed. The
  // codes of NewNode and InitRecord are not passed on.
  code = kStrukCreateFailed;
  if (!IsValidKind(kind)) return nullptr;
  ErrorCode nodeCode = kOk;
  // From here on the ObjectPtr owns the box, so each failing return frees it with whatever
  // children it has so far.
  ObjectPtr box = NewNode(ctx.heap, nodeCode);
  if (!box) return nullptr;
  if (InitRecord(ctx, box.get(), kind) != kOk) return nullptr;
  if (!BuildDefaultChildren(ctx, box.get())) return nullptr;  // the half-built box is freed
  code = kOk;
  return box;
}

StrukObject* InsertAbove(StrukContext& ctx, StrukObject* reference, ObjectKind kind,
                         ErrorCode& code) {
  if (reference == nullptr) {
    code = kStrukInsertNull;
    return nullptr;
  }
  // A branch head has to stay the first element of its column, so nothing may go above it.
  if (IsBranchHead(reference->kind())) {
    code = kStrukInsertAboveHead;
    return nullptr;
  }
  ObjectPtr box = CreateObject(ctx, kind, code);
  if (!box) return nullptr;
  StrukObject* result = box.get();
  code = LinkAbove(std::move(box), reference);
  if (code != kOk) return nullptr;
  // An UNDEFINED reference is a place holder that gives way to the new box. It is deleted only
  // after the new box is linked, so the column is not empty in between. This also holds when the
  // new box is UNDEFINED itself: one place holder replaces the other.
  if (reference->kind() == ObjectKind::kUndefined) DeleteObject(ctx, true, reference);
  return result;
}

StrukObject* InsertBelow(StrukContext& ctx, StrukObject* reference, ObjectKind kind,
                         ErrorCode& code) {
  if (reference == nullptr) {
    code = kStrukInsertNull;
    return nullptr;
  }
  ObjectPtr box = CreateObject(ctx, kind, code);
  if (!box) return nullptr;
  StrukObject* result = box.get();
  code = LinkBelow(std::move(box), reference);
  if (code != kOk) return nullptr;
  // As in InsertAbove, an UNDEFINED reference is freed here, so a caller must not use its pointer
  // afterwards.
  if (reference->kind() == ObjectKind::kUndefined) DeleteObject(ctx, true, reference);
  return result;
}

StrukObject* AppendColumn(StrukContext& ctx, StrukObject* parent, ObjectKind kind,
                          ErrorCode& code) {
  if (parent == nullptr) {
    code = kStrukInsertNull;
    return nullptr;
  }
  // Tested before the box is created, so a full CASE or PARALLEL stays unchanged.
  if (ColumnsFull(parent)) {
    code = kStrukCreateFailed;
    return nullptr;
  }
  ObjectPtr box = CreateObject(ctx, kind, code);
  if (!box) return nullptr;
  StrukObject* result = box.get();
  code = AppendColumns(std::move(box), parent);
  return code == kOk ? result : nullptr;
}

StrukObject* InsertColumnAfter(StrukContext& ctx, StrukObject* head, ObjectKind kind,
                               ErrorCode& code) {
  if (head == nullptr) {
    code = kStrukInsertNull;
    return nullptr;
  }
  if (ColumnsFull(head->parent)) {
    code = kStrukCreateFailed;
    return nullptr;
  }
  ObjectPtr box = CreateObject(ctx, kind, code);
  if (!box) return nullptr;
  StrukObject* result = box.get();
  code = LinkColumnAfter(std::move(box), head);
  if (code != kOk) return nullptr;

  // The new column so far consists of the bare box. Under IF and CASE a column starts with a
  // branch head, which is added above the box now; elsewhere the column is complete.
  StrukObject* parent = result->parent;
  if (parent == nullptr ||
      (parent->kind() != ObjectKind::kIf && parent->kind() != ObjectKind::kCase)) {
    return result;
  }
  const ObjectKind headKind =
      parent->kind() == ObjectKind::kIf ? ObjectKind::kXIf : ObjectKind::kXCase;
  // Has to be noted before InsertAbove, which frees an UNDEFINED result. For a CASE and
  // kUndefined, the column goes from UNDEFINED to XCASE alone and then to XCASE, UNDEFINED. For
  // kWhile it becomes XCASE, WHILE, and the WHILE is returned.
  const bool replaced = result->kind() == ObjectKind::kUndefined;
  StrukObject* branchHead = InsertAbove(ctx, result, headKind, code);
  if (branchHead == nullptr) {
    // Without its head the column must not remain, so it is taken out again. `code` keeps the
    // error of InsertAbove.
    DeleteColumnFrom(ctx, result, true);
    return nullptr;
  }
  if (replaced) {
    result = InsertBelow(ctx, branchHead, ObjectKind::kUndefined, code);
    if (result == nullptr) {
      DeleteColumnFrom(ctx, branchHead, true);
      return nullptr;
    }
  }
  return result;
}

ErrorCode DeleteObject(StrukContext& ctx, bool force, StrukObject* node) {
  if (node == nullptr) return kStrukDeleteNull;
  // An unforced deletion refuses branch heads; they go only with their whole column.
  if (!force && IsBranchHead(node->kind())) return kStrukDeleteHead;
  if (node->firstChild != nullptr) DeleteChildren(ctx, node, true);
  if (ColumnsFields* columns = node->record.ColumnsPart()) {
    columns->columns.Free();
    columns->columnCount = 0;
  }
  // Without force, a box is removed only if its column keeps another element besides a branch
  // head. In XIF, A, B deleting A removes it because B follows; in XIF, A the box A is the only
  // statement and is reset.
  bool remove = force || node->below != nullptr;
  if (!remove) {
    const bool alone = node->above == nullptr;
    remove = !alone && !IsBranchHead(node->above->kind());
  }
  // After a reset the pointer stays valid and the box is an UNDEFINED without children; after
  // FreeNode it is gone. The return code does not tell the two apart.
  if (!remove) return InitRecord(ctx, node, ObjectKind::kUndefined);
  return FreeNode(node);
}

ErrorCode DeleteColumnFrom(StrukContext& ctx, StrukObject* node, bool force) {
  if (node == nullptr) return kStrukDeleteNull;
  StrukObject* element = node;
  // Without force the branch head stays and deletion starts below it. For XCASE, A, B this frees A
  // and then resets B to UNDEFINED, so the column keeps its place holder.
  if (!force && IsBranchHead(element->kind())) element = element->below;
  while (element != nullptr) {
    // The successor is read first, because DeleteObject may free the element.
    StrukObject* next = element->below;
    const ErrorCode code = DeleteObject(ctx, force, element);
    if (code != kOk) return code;
    element = next;
  }
  return kOk;
}

ErrorCode DeleteChildren(StrukContext& ctx, StrukObject* node, bool force) {
  if (node == nullptr) return kStrukDeleteNull;
  for (StrukObject* head = node->firstChild; head != nullptr;) {
    // Read before the column is deleted, since a forced deletion frees the head that holds this
    // link.
    StrukObject* next = head->rightColumn;
    const ErrorCode code = DeleteColumnFrom(ctx, head, force);
    if (code != kOk) return code;
    head = next;
  }
  return kOk;
}

ObjectPtr CopyObject(StrukContext& ctx, const StrukObject* node, ErrorCode& code) {
  if (node == nullptr) {
    code = kStrukCopyInvalid;
    return nullptr;
  }
  // Creates a complete default box of the same kind, so the record part and, for CASE and
  // PARALLEL, the column table that CopyRecord fills are already there.
  ObjectPtr copy = CreateObject(ctx, node->kind(), code);
  if (!copy) return nullptr;
  if (!CopyRecord(node->record, copy->record)) {
    code = kStrukTextNotStored;
    return nullptr;
  }
  if (node->firstChild != nullptr) {
    // The children are copied in full before the default columns are given up; on failure the
    // unfinished copy is freed by its ObjectPtr.
    ObjectPtr children = CopyChildren(ctx, node, code);
    if (!children) return nullptr;
    // The default columns have to go first, or the copied ones would be appended behind them: a
    // CASE with 5 columns would end up with 8.
    FreeChildren(copy.get());
    AppendColumns(std::move(children), copy.get());
  }
  code = kOk;
  return copy;
}

// Copies from `node` down to the end of its column; elements above it are not included.
ObjectPtr CopyColumnFrom(StrukContext& ctx, const StrukObject* node, ErrorCode& code) {
  if (node == nullptr) {
    code = kStrukCopyInvalid;
    return nullptr;
  }
  ObjectPtr chain = CopyObject(ctx, node, code);
  if (!chain) return nullptr;
  StrukObject* last = chain.get();
  for (const StrukObject* element = node->below; element != nullptr; element = element->below) {
    ObjectPtr copy = CopyObject(ctx, element, code);
    if (!copy) return nullptr;  // the partial chain goes with `chain`
    StrukObject* next = copy.get();
    // LinkBelow is used rather than InsertBelow, which would delete `last` whenever it is an
    // UNDEFINED and so lose a copied box.
    LinkBelow(std::move(copy), last);
    last = next;
  }
  code = kOk;
  return chain;
}

// The result is a detached list: the ObjectPtr holds the leftmost head, and the other columns hang
// on it through rightColumn, ready for AppendColumns.
ObjectPtr CopyChildren(StrukContext& ctx, const StrukObject* node, ErrorCode& code) {
  if (node == nullptr || node->firstChild == nullptr) {
    code = kStrukCopyInvalid;
    return nullptr;
  }
  ObjectPtr columns = CopyColumnFrom(ctx, node->firstChild, code);
  if (!columns) return nullptr;
  StrukObject* last = columns.get();
  for (const StrukObject* head = node->firstChild->rightColumn; head != nullptr;
       head = head->rightColumn) {
    ObjectPtr column = CopyColumnFrom(ctx, head, code);
    if (!column) return nullptr;  // every copied column goes with `columns`
    StrukObject* next = column.get();
    // The copied columns bring their own branch heads, so they are only linked. `last` moves
    // along, which keeps the columns in the order of the source.
    LinkColumnAfter(std::move(column), last);
    last = next;
  }
  code = kOk;
  return columns;
}

}  // namespace zelm
