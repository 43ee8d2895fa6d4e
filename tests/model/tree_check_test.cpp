// The tree checker finds each kind of broken tree, and the descriptions tell trees apart.
#include "model/tree_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "model_fixture.h"

namespace zelm {
namespace {

// Damages valid trees in one way at a time and checks that the report names the damage, then does
// the same for chains and stacks and tests the textual descriptions. In the table test a fresh
// tree must first pass CheckObject; its links are saved, the damage is done and the report is
// read. Where freeing would follow a broken link, the saved links are put back before the tree is
// destroyed at the end of the round.
class TreeCheckTest : public ModelTest {
 protected:
  struct Links {
    StrukObject* node;
    // Order: parent, firstChild, leftColumn, rightColumn, above, below. Save and Restore both
    // depend on it, so they must change together.
    StrukObject* saved[6];
    ObjectKind kind;
  };

  // Remembers every link and kind, so that a broken link can be undone before the tree is freed.
  static std::vector<Links> Save(StrukObject* box) {
    std::vector<Links> out;
    for (const StrukObject* c : Nodes(box)) {
      // The traversal yields const pointers, but the caller passed a mutable tree, so writing
      // through them later is allowed.
      auto* n = const_cast<StrukObject*>(c);
      out.push_back({n,
                     {n->parent, n->firstChild, n->leftColumn, n->rightColumn, n->above, n->below},
                     n->record.kind});
    }
    return out;
  }
  // Writes through raw pointers, so all the saved nodes must still be alive.
  static void Restore(const std::vector<Links>& links) {
    for (const Links& l : links) {
      StrukObject* n = l.node;
      n->parent = l.saved[0];
      n->firstChild = l.saved[1];
      n->leftColumn = l.saved[2];
      n->rightColumn = l.saved[3];
      n->above = l.saved[4];
      n->below = l.saved[5];
      n->record.kind = l.kind;
    }
  }
};

TEST_F(TreeCheckTest, FindsEachKindOfBrokenTree) {
  const std::string shape =
      "ROOT:r[WHILE:w[ANWEISUNG:a ANWEISUNG:b] IF:i[XIF:y UNDEFINED:u|XIF:n ANWEISUNG:c] "
      "CASE:k[XCASE:x ANWEISUNG:d]]";
  struct Case {
    const char* name;
    std::function<void()> corrupt;
    const char* expected;  // a part of the report
    bool relink = false;   // the corruption breaks links that freeing follows: undo it first
  };
  // The lambdas call Find when they run, not when the table is built, so each acts on the tree of
  // its own round.
  const std::vector<Case> cases = {
      {"wrong parent", [&] { Find("b")->parent = Find("r"); }, "parent"},
      {"one-way below", [&] { Find("a")->below = Find("c"); }, "above", true},
      {"left column", [&] { Find("n")->leftColumn = nullptr; }, "leftColumn"},
      {"head out of place", [&] { Find("b")->record.kind = ObjectKind::kXIf; },
       "branch head out of place"},
      {"IF column without XIF", [&] { Find("y")->record.kind = ObjectKind::kAnweisung; },
       "without its branch head"},
      {"head alone", [&] { DeleteObject(ctx, true, Find("u")); }, "alone"},
      {"loop without body", [&] { FreeChildren(Find("w")); }, "has 0 columns"},
      {"IF with three columns",
       [&] {
         ErrorCode code;
         InsertColumnAfter(ctx, Find("y"), ObjectKind::kAnweisung, code);
       },
       "has 3 columns"},
      {"ROOT inside", [&] { InitRecord(ctx, Find("a"), ObjectKind::kRoot); }, "ROOT inside"},
      {"invalid kind", [&] { Find("a")->record.kind = static_cast<ObjectKind>(13); },
       "invalid kind"},
      {"fields of another kind", [&] { Find("a")->record.kind = ObjectKind::kFor; }, "fields"},
      {"no text", [&] { FreeText(Find("c")->record.text); }, "no text"},
      {"no column table", [&] { Find("k")->record.ColumnsPart()->columns.Free(); }, "column table"},
      {"children on a statement",
       [&] {
         ErrorCode code;
         AppendColumn(ctx, Find("d"), ObjectKind::kAnweisung, code);
       },
       "has 1 columns"},
      {"cycle",
       [&] {
         // "a" already has "b" below it, so these two links close a ring. The empty expected text
         // accepts any report, as its wording is not fixed here.
         Find("b")->below = Find("a");
         Find("a")->above = Find("b");
       },
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round uses the same labels again, and the entries of the previous round point to a
    // destroyed tree.
    labelled.clear();
    ObjectPtr tree = Build(shape);
    ASSERT_EQ(CheckObject(tree.get()), "");
    const std::vector<Links> saved = Save(tree.get());
    c.corrupt();
    const std::string report = CheckObject(tree.get());
    // Needed besides the search below: an empty expected text is found even in an empty report.
    EXPECT_NE(report, "");
    EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    // Not done for every case, because some free nodes: "head alone" deletes "u", and its saved
    // pointer would dangle.
    if (c.relink) Restore(saved);
  }
}

TEST_F(TreeCheckTest, ChainsAndStacks) {
  ObjectPtr chain = Build("WHILE[ANWEISUNG]");
  EXPECT_EQ(CheckChain(chain.get()), "");
  EXPECT_EQ(CheckChain(nullptr), "");
  StrukObject* inner = chain->firstChild;
  EXPECT_NE(CheckChain(inner), "");  // it has a parent

  StructogramStack stack;
  // A default stack has no head until CreateStack has run.
  EXPECT_EQ(CheckStack(stack), "no stack head");
  ErrorCode code = -1;
  CreateStack(ctx, stack, code);
  EXPECT_EQ(CheckStack(stack), "");
  // A box inside some other tree is not a structogram of this stack.
  stack.active = inner;
  EXPECT_NE(CheckStack(stack), "");
  // Puts the valid pointer back, so that the next report concerns only the kind of the head.
  stack.active = stack.stackHead;
  InitRecord(ctx, stack.stackHead, ObjectKind::kWhile);
  EXPECT_NE(CheckStack(stack).find("not a ROOT"), std::string::npos);
}

TEST_F(TreeCheckTest, DescriptionsShowKindsAndEveryField) {
  ObjectPtr tree = Build("IF[XIF UNDEFINED|XIF ANWEISUNG]");
  EXPECT_EQ(DescribeShape(tree.get()), "IF[XIF UNDEFINED|XIF ANWEISUNG]");
  EXPECT_EQ(DescribeChainShape(tree->firstChild), "XIF UNDEFINED");
  const std::string before = DescribeTree(tree.get());
  tree->firstChild->rightColumn->below->record.boxHeightOut = 3;
  EXPECT_NE(DescribeTree(tree.get()), before);
  // 16 has to be the value the box started with, since the description must match the first one
  // again.
  tree->firstChild->rightColumn->below->record.boxHeightOut = 16;
  EXPECT_EQ(DescribeTree(tree.get()), before);
  tree->record.IfPart()->elseColumn.yOffset = 1;
  EXPECT_NE(DescribeTree(tree.get()), before);
}

}  // namespace
}  // namespace zelm
