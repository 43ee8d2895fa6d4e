#pragma once
// A program built in memory for the overview's tests: structograms by name, procedure calls
// appended to a structogram's column or placed inside a loop or a branch. The heap counts and
// can be told to refuse requests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/default_texts.h"
#include "model/heap.h"
#include "model/structogram_stack.h"
#include "model/struk_u.h"

namespace zelm::test {

class ProgramBuilder {
 public:
  explicit ProgramBuilder(std::initializer_list<std::string_view> names) {
    ErrorCode code = kOk;
    CreateStack(ctx, stack, code);
    EXPECT_EQ(code, kOk);
    bool first = true;
    for (std::string_view name : names) {
      if (first) {
        *stack.stackHead->record.Name() = name;
        first = false;
      } else {
        Add(name);
      }
    }
    stack.programName = "Demo";
  }
  StrukObject* Add(std::string_view name) {
    ErrorCode code = kOk;
    StrukObject* root = NewProcedure(ctx, stack, name, code);
    EXPECT_NE(root, nullptr);
    return root;
  }

  StrukObject* At(int k) const { return StructogramAt(stack, k); }

  // A new box of `kind` at the end of the column that `place` belongs to (an UNDEFINED place
  // holder is replaced); a ROOT stands for its own column.
  StrukObject* Append(StrukObject* place, ObjectKind kind) {
    StrukObject* last = place->kind() == ObjectKind::kRoot ? place->firstChild : place;
    while (last->below != nullptr) last = last->below;
    ErrorCode code = kOk;
    StrukObject* box = InsertBelow(ctx, last, kind, code);
    EXPECT_EQ(code, kOk);
    return box;
  }
  StrukObject* Call(StrukObject* place, std::string_view name) {
    StrukObject* call = Append(place, ObjectKind::kProcedure);
    *call->record.Name() = name;
    return call;
  }
  // The UNDEFINED place holder of column `column` (from 0) of a box, to put calls into.
  static StrukObject* Column(StrukObject* box, int column) {
    StrukObject* head = box->firstChild;
    for (int c = 0; c < column && head != nullptr; ++c) head = head->rightColumn;
    StrukObject* e = head;
    while (e != nullptr && e->below != nullptr) e = e->below;
    return e;
  }

  // The names in stack order joined by spaces, marked ones with a '*'.
  std::string Order() const {
    std::string out;
    for (const StrukObject* r = stack.stackHead; r != nullptr; r = r->below) {
      if (!out.empty()) out += ' ';
      out += r->record.Name()->view();
      if (r->record.RootPart()->marked) out += '*';
    }
    return out;
  }

  CountingHeap heap;
  DefaultTexts defaults;
  StrukContext ctx{heap, defaults};
  StructogramStack stack;
};

}  // namespace zelm::test
