// Invariant checks and textual descriptions of trees, for tests.
#include "model/tree_check.h"

#include <sstream>
#include <unordered_set>

#include "model/tree_3d.h"

namespace zelm {
namespace {

// Names a box in a message: its keyword, or "kind" and the number when the kind has none, followed
// by the first line of its text in quotes.
std::string Where(const StrukObject* box) {
  std::string where(ObjectKindKeyword(box->kind()));
  if (where.empty()) where = "kind " + std::to_string(static_cast<int>(box->kind()));
  return where + " \"" + GetLine(box->record.text, 1) + "\"";
}

// The kindFields alternative that goes with each kind.
std::size_t FieldsIndexFor(ObjectKind kind) {
  // The numbers are positions in the kindFields variant, so they must follow the order of its
  // alternatives. Kinds not named here belong to alternative 0.
  switch (kind) {
    case ObjectKind::kRoot:
      return 1;
    case ObjectKind::kProcedure:
    case ObjectKind::kExit:
      return 2;
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
      return 3;
    case ObjectKind::kFor:
      return 4;
    case ObjectKind::kIf:
      return 5;
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      return 6;
    default:
      return 0;
  }
}

// One walk over a tree. Box checks a box and hands each child column to Column, which checks every
// element and calls Box on it again, so the two recurse down to the leaves. The first failure
// makes every level return false, and its message stays in problem_. With linksOnly the rules
// about kinds, records and column counts are skipped.
class Checker {
 public:
  explicit Checker(bool linksOnly = false) : linksOnly_(linksOnly) {}
  const std::string& problem() const { return problem_; }

  // Keeps only the first message and returns false every time, so a check can end with "return
  // Fail(...)". A null box gives a message without a place.
  bool Fail(const StrukObject* at, const std::string& what) {
    if (problem_.empty()) problem_ = (at != nullptr ? Where(at) + ": " : std::string()) + what;
    return false;
  }

  // Runs before Box goes down into the children, so a link that leads back to an earlier box ends
  // the walk there instead of recursing forever.
  bool Visit(const StrukObject* box) {
    if (!seen_.insert(box).second) return Fail(box, "reached twice (a cycle or a shared node)");
    return true;
  }

  // The links between a box and its column neighbours.
  bool Neighbours(const StrukObject* box) {
    if (box->above != nullptr && box->above->below != box)
      return Fail(box, "above->below is not it");
    if (box->below != nullptr && box->below->above != box)
      return Fail(box, "below->above is not it");
    // Only the head of a column takes part in the list of columns; an element with something above
    // it must have both column links null.
    if (box->above != nullptr && (box->leftColumn != nullptr || box->rightColumn != nullptr)) {
      return Fail(box, "column links on an element that is not a column head");
    }
    // All elements of a column share one parent. The message names the lower box, since the
    // comparison starts from the upper one.
    if (box->below != nullptr && box->below->parent != box->parent) {
      return Fail(box->below, "parent differs from the element above");
    }
    return true;
  }

  bool Record(const StrukObject* box) {
    const ObjectRecord& r = box->record;
    // Must come before the comparison of the fields: an unknown kind falls to alternative 0 in
    // FieldsIndexFor and would pass with empty-handed fields.
    if (!IsValidKind(r.kind)) return Fail(box, "invalid kind");
    if (r.kindFields.index() != FieldsIndexFor(r.kind)) return Fail(box, "fields of another kind");
    // PARALLEL is the one kind that may go without a text.
    if (r.text.IsNull() && r.kind != ObjectKind::kParallel) return Fail(box, "no text");
    if (const ForFields* f = r.ForPart(); f != nullptr && f->text2.IsNull()) {
      return Fail(box, "no upper text");
    }
    if (const ColumnsFields* c = r.ColumnsPart(); c != nullptr && c->columns.IsNull()) {
      return Fail(box, "no column table");
    }
    return true;
  }

  bool Box(const StrukObject* box) {
    if (!Visit(box)) return false;
    if (!linksOnly_ && !Record(box)) return false;
    const ObjectKind kind = box->kind();
    const int columns = ColumnCountOf(box);
    // Kinds matched by none of the branches below keep 0 to 0, so a child column under them is an
    // error.
    int wantMin = 0;
    int wantMax = 0;
    if (HasBody(kind)) {
      wantMin = wantMax = 1;
    } else if (kind == ObjectKind::kIf) {
      wantMin = wantMax = 2;
    } else if (HasColumnTable(kind)) {
      wantMin = 1;
      wantMax = kMaxColumns;
    }
    // The loop below would also notice this, but would name the child; here the message names the
    // owner.
    if (box->firstChild != nullptr && box->firstChild->leftColumn != nullptr) {
      return Fail(box, "first child column has a left neighbour");
    }
    // Starts as null, so the leftmost head must have no left neighbour; after that each leftColumn
    // must be the head just passed.
    const StrukObject* previous = nullptr;
    int counted = 0;
    for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
      if (++counted > kMaxColumns + 1) return Fail(box, "endless list of columns");
      if (head->leftColumn != previous)
        return Fail(head, "leftColumn is not the column to the left");
      if (head->above != nullptr) return Fail(head, "column head has an element above");
      if (!Column(box, head)) return false;
      previous = head;
    }
    // Comes after the walk through the columns, so a fault deeper down is reported first. An IF
    // with three sound columns ends here with "has 3 columns".
    if (!linksOnly_ && (columns < wantMin || columns > wantMax)) {
      return Fail(box, "has " + std::to_string(columns) + " columns");
    }
    return true;
  }

  bool Column(const StrukObject* owner, const StrukObject* head) {
    const ObjectKind ownerKind = owner->kind();
    const bool branched = ownerKind == ObjectKind::kIf || ownerKind == ObjectKind::kCase;
    // Means something only when branched is true; for other owners it holds kXCase and is not
    // looked at.
    const ObjectKind headKind =
        ownerKind == ObjectKind::kIf ? ObjectKind::kXIf : ObjectKind::kXCase;
    for (const StrukObject* element = head; element != nullptr; element = element->below) {
      if (element->parent != owner)
        return Fail(element, "parent is not the box that owns the column");
      if (!Neighbours(element)) return false;
      // The rules on kinds below do not apply to a pure link check, but the walk still has to go
      // down into the element.
      if (linksOnly_) {
        if (!Box(element)) return false;
        continue;
      }
      if (element->kind() == ObjectKind::kRoot) return Fail(element, "ROOT inside a tree");
      // The top of an IF or CASE column must be the matching branch head with at least one box
      // under it. Everywhere else a branch head is an error, for example a second XIF further down
      // the same column, or one inside a loop or a PARALLEL.
      if (element == head && branched) {
        if (element->kind() != headKind)
          return Fail(element, "column of IF/CASE without its branch head");
        if (element->below == nullptr) return Fail(element, "branch head alone in its column");
      } else if (IsBranchHead(element->kind())) {
        return Fail(element, "branch head out of place");
      }
      if (!Box(element)) return false;
    }
    return true;
  }

 private:
  bool linksOnly_;
  // Shared by all boxes visited through one Checker, so a node hanging in two places of a chain or
  // stack is found as well.
  std::unordered_set<const StrukObject*> seen_;
  std::string problem_;
};

// Declared ahead because Shape and ChainShape call each other.
void Shape(const StrukObject* box, std::ostringstream& out);

// Writes nothing for a null head.
void ChainShape(const StrukObject* head, std::ostringstream& out) {
  for (const StrukObject* element = head; element != nullptr; element = element->below) {
    if (element != head) out << ' ';
    Shape(element, out);
  }
}

void Shape(const StrukObject* box, std::ostringstream& out) {
  const std::string_view keyword = ObjectKindKeyword(box->kind());
  if (keyword.empty()) {
    out << "kind" << static_cast<int>(box->kind());
  } else {
    out << keyword;
  }
  // A box without children gets no brackets, so "[]" does not occur in a shape.
  if (box->firstChild == nullptr) return;
  out << '[';
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    if (head != box->firstChild) out << '|';
    ChainShape(head, out);
  }
  out << ']';
}

void Geometry(const ColumnGeometry& g, std::ostringstream& out) {
  out << '(' << g.width << ',' << g.height << ',' << g.xOffset << ',' << g.yOffset << ','
      << g.widthOut << ',' << g.heightOut << ')';
}

void Quoted(const TextLines& text, std::ostringstream& out) {
  // A null text is written without quotes, which keeps it apart from a text whose only line is the
  // word null.
  if (text.IsNull()) {
    out << "null";
    return;
  }
  out << '"';
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    // Writes a backslash and the letter n, not a line break, so the whole description stays on one
    // line.
    if (node != text.First()) out << "\\n";
    out << node->line.View();
  }
  out << '"';
}

void Details(const StrukObject* box, std::ostringstream& out) {
  const ObjectRecord& r = box->record;
  const std::string_view keyword = ObjectKindKeyword(r.kind);
  out << (keyword.empty() ? std::string_view("?") : keyword) << '{';
  Quoted(r.text, out);
  out << " ext=" << r.textWidth << ',' << r.textHeight << ',' << r.textWidthOut << ','
      << r.textHeightOut << " size=" << r.textSize << " box=" << r.boxWidth << ',' << r.boxHeight
      << ',' << r.boxWidthOut << ',' << r.boxHeightOut << " rot=" << r.textRotated;
  // The record holds one alternative of kindFields at a time, so at most one of these branches
  // writes something.
  if (const RootFields* root = r.RootPart()) {
    out << " name=" << root->name.view() << " nameSize=" << root->nameSize << " params=";
    Quoted(root->parameters, out);
    out << " body=";
    Geometry(root->body, out);
    out << " center=" << root->centerName << " rotate=" << root->rotateName
        << " marked=" << root->marked;
  } else if (const CallFields* call = r.CallPart()) {
    out << " name=" << call->name.view() << " nameSize=" << call->nameSize << " params=";
    Quoted(call->parameters, out);
  } else if (const LoopFields* loop = r.LoopPart()) {
    out << " body=";
    Geometry(loop->body, out);
  } else if (const ForFields* f = r.ForPart()) {
    out << " body=";
    Geometry(f->body, out);
    out << " text2=";
    Quoted(f->text2, out);
    out << " ext2=" << f->text2Width << ',' << f->text2Height << ',' << f->text2WidthOut << ','
        << f->text2HeightOut << " size2=" << f->text2Size << " rot2=" << f->text2Rotated;
  } else if (const IfFields* alt = r.IfPart()) {
    out << " then=";
    Geometry(alt->thenColumn, out);
    out << " else=";
    Geometry(alt->elseColumn, out);
  } else if (const ColumnsFields* c = r.ColumnsPart()) {
    out << " count=" << c->columnCount << " slope=" << c->slope << " table=";
    if (c->columns.IsNull()) {
      out << "null";
    } else {
      // The count is printed as it stands but clamped for the loop, so a bad value cannot index
      // past the table: a columnCount of -1 shows as count=-1 with no geometry after it.
      for (int k = 0; k < std::min<int>(std::max<int>(c->columnCount, 0), kMaxColumns); ++k) {
        Geometry(c->columns[k], out);
      }
    }
  }
  out << '}';
  if (box->firstChild == nullptr) return;
  out << '[';
  // Same bracket notation as Shape, with Details calling itself for each element.
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    if (head != box->firstChild) out << '|';
    for (const StrukObject* element = head; element != nullptr; element = element->below) {
      if (element != head) out << ' ';
      Details(element, out);
    }
  }
  out << ']';
}

}  // namespace

std::string CheckLinks(const StrukObject* box) {
  Checker checker(true);
  if (box == nullptr) return "null box";
  // Neighbours looks at the box's own links, which Box does not do. The results can be dropped
  // because the message is kept in the checker.
  if (checker.Neighbours(box)) checker.Box(box);
  return checker.problem();
}

// The rules on placement are applied by Column, thus only to boxes below this one; the box itself
// may be a ROOT or a branch head.
std::string CheckObject(const StrukObject* box) {
  Checker checker;
  if (box == nullptr) return "null box";
  if (checker.Neighbours(box)) checker.Box(box);
  return checker.problem();
}

std::string CheckChain(const StrukObject* head) {
  Checker checker;
  // An empty chain is valid, unlike a null box in CheckObject.
  if (head == nullptr) return {};
  if (head->above != nullptr) return Where(head) + ": chain head has an element above";
  for (const StrukObject* element = head; element != nullptr; element = element->below) {
    if (element->parent != nullptr) return Where(element) + ": detached box has a parent";
    if (element->leftColumn != nullptr || element->rightColumn != nullptr) {
      return Where(element) + ": detached box has column links";
    }
    // One checker serves the whole chain. On failure it already holds the message that is returned
    // after the loop.
    if (!checker.Neighbours(element) || !checker.Box(element)) break;
  }
  return checker.problem();
}

std::string CheckStack(const StructogramStack& stack) {
  Checker checker;
  if (stack.stackHead == nullptr) return "no stack head";
  if (stack.stackHead->above != nullptr) return "stack head has an element above";
  bool activeFound = false;
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    if (root->kind() != ObjectKind::kRoot) return Where(root) + ": not a ROOT in the stack";
    if (root->parent != nullptr) return Where(root) + ": ROOT has a parent";
    if (root->leftColumn != nullptr || root->rightColumn != nullptr) {
      return Where(root) + ": ROOT has column links";
    }
    if (!checker.Neighbours(root) || !checker.Box(root)) return checker.problem();
    // Compared by address, so a null or stale active pointer matches no ROOT and is reported after
    // the loop.
    if (root == stack.active) activeFound = true;
  }
  if (!activeFound) return "the active structogram is not in the stack";
  return {};
}

std::string DescribeShape(const StrukObject* box) {
  if (box == nullptr) return "null";
  std::ostringstream out;
  Shape(box, out);
  return out.str();
}

std::string DescribeChainShape(const StrukObject* head) {
  std::ostringstream out;
  ChainShape(head, out);
  return out.str();
}

std::string DescribeTree(const StrukObject* box) {
  if (box == nullptr) return "null";
  std::ostringstream out;
  // 17 significant digits tell any two different doubles apart; with the default of 6, 1 and
  // 1.0000001 would read the same.
  out.precision(17);
  Details(box, out);
  return out.str();
}

std::string TextString(const TextLines& text) {
  std::string result;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    // The break goes between lines only, so two lines a and b give one line break and none at the
    // end.
    if (node != text.First()) result += '\n';
    result += node->line.View();
  }
  return result;
}

}  // namespace zelm
