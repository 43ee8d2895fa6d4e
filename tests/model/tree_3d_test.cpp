// The pointer tree: unlinking, linking and freeing nodes and columns.
#include "model/tree_3d.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "model_fixture.h"

namespace zelm {
namespace {

// Nodes labelled by their text; trees written as "P[a b c|d|e f]".
class TreeTest : public ModelTest {
 protected:
  // Returns an owned node and keeps a raw pointer to it in byLabel. Using a label again overwrites
  // the entry, so tests that rebuild their tree in a loop look up the nodes of the current round.
  ObjectPtr Node(const std::string& label) {
    // Starts at a value other than success, so that the check below proves NewNode writes the
    // code.
    ErrorCode code = -1;
    ObjectPtr node = NewNode(heap, code);
    EXPECT_EQ(code, kOk);
    SetText(label, node->record.text);
    byLabel[label] = node.get();
    return node;
  }

  // A vertical chain "p q r".
  ObjectPtr Chain(const std::string& labels) {
    // Splits at white space only, so a '|' inside the argument becomes part of a label.
    std::istringstream in(labels);
    std::string label;
    ObjectPtr head;
    StrukObject* last = nullptr;
    while (in >> label) {
      ObjectPtr node = Node(label);
      // Taken before the move, which leaves node empty; the next round needs the address to link
      // below it.
      StrukObject* raw = node.get();
      if (!head) {
        head = std::move(node);
      } else {
        EXPECT_EQ(LinkBelow(std::move(node), last), kOk);
      }
      last = raw;
    }
    return head;
  }

  // A parent with columns "a b c|d|e f".
  ObjectPtr Parent(const std::string& columns) {
    ObjectPtr parent = Node("P");
    std::istringstream in(columns);
    std::string column;
    while (std::getline(in, column, '|')) {
      // Each piece between bars becomes a chain of its own, appended as the rightmost column; the
      // parent then owns it.
      EXPECT_EQ(AppendColumns(Chain(column), parent.get()), kOk);
    }
    return parent;
  }

  // Recurses through firstChild, along rightColumn from head to head and down each column through
  // below. It reads forward links only, so tests pair it with CheckLinks to cover the links back.
  static std::string Labels(const StrukObject* node) {
    std::string out = GetLine(node->record.text, 1);
    if (node->firstChild == nullptr) return out;
    out += '[';
    for (const StrukObject* head = node->firstChild; head != nullptr; head = head->rightColumn) {
      if (head != node->firstChild) out += '|';
      for (const StrukObject* e = head; e != nullptr; e = e->below) {
        if (e != head) out += ' ';
        out += Labels(e);
      }
    }
    return out + ']';
  }

  // Leaves below unchecked, because a detached column keeps its chain; the single-node test checks
  // that link itself.
  static void ExpectDetached(const StrukObject* node) {
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_EQ(node->leftColumn, nullptr);
    EXPECT_EQ(node->rightColumn, nullptr);
    EXPECT_EQ(node->above, nullptr);
  }

  // Does not own the nodes. Entries dangle once their node is freed, so a lookup is valid only
  // while the node lives.
  std::map<std::string, StrukObject*> byLabel;
};

TEST_F(TreeTest, UnlinkNodeInEveryPosition) {
  struct Case {
    std::string columns;
    std::string node;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a b c|d|e f", "a", "P[b c|d|e f]"},  // head of the first column
      {"a b c|d|e f", "b", "P[a c|d|e f]"},  // middle
      {"a b c|d|e f", "c", "P[a b|d|e f]"},  // last
      {"a b c|d|e f", "d", "P[a b c|e f]"},  // alone in a middle column
      {"a b c|d|e f", "e", "P[a b c|d|f]"},  // head of the last column
      {"a b c|d|e f", "f", "P[a b c|d|e]"},
      {"x|y", "x", "P[y]"},  // alone in the first column
      {"x|y", "y", "P[x]"},  // alone in the last column
      {"z", "z", "P"},       // the only column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns + " without " + c.node);
    ObjectPtr parent = Parent(c.columns);
    ObjectPtr detached;
    EXPECT_EQ(UnlinkNode(byLabel[c.node], detached), kOk);
    // The node itself is handed over, not a copy, so its address is unchanged.
    ASSERT_EQ(detached.get(), byLabel[c.node]);
    ExpectDetached(detached.get());
    EXPECT_EQ(detached->below, nullptr);
    EXPECT_EQ(Labels(parent.get()), c.after);
    EXPECT_EQ(CheckLinks(parent.get()), "");
  }
}

TEST_F(TreeTest, UnlinkedNodeKeepsItsChildren) {
  ObjectPtr parent = Parent("a b");
  // Gives "a" a column of its own, which has to travel with it when it leaves the parent.
  EXPECT_EQ(AppendColumns(Chain("k l"), byLabel["a"]), kOk);
  ObjectPtr detached;
  EXPECT_EQ(UnlinkNode(byLabel["a"], detached), kOk);
  EXPECT_EQ(Labels(detached.get()), "a[k l]");
  EXPECT_EQ(CheckLinks(detached.get()), "");
  EXPECT_EQ(Labels(parent.get()), "P[b]");
}

TEST_F(TreeTest, UnlinkColumnTakesTheWholeColumn) {
  // The named node may stand anywhere in its column: "b" is in the middle and "f" at the end, yet
  // the whole column goes.
  for (const auto& [node, after] : std::vector<std::pair<std::string, std::string>>{
           {"b", "P[d|e f]"}, {"d", "P[a b c|e f]"}, {"f", "P[a b c|d]"}}) {
    ObjectPtr parent = Parent("a b c|d|e f");
    ObjectPtr column;
    EXPECT_EQ(UnlinkColumn(byLabel[node], column), kOk);
    ExpectDetached(column.get());
    // All elements carry a parent link, not just the head, so each one has to be cleared.
    for (const StrukObject* e = column.get(); e != nullptr; e = e->below) {
      EXPECT_EQ(e->parent, nullptr);
    }
    EXPECT_EQ(Labels(parent.get()), after);
    EXPECT_EQ(CheckLinks(parent.get()), "");
  }
}

TEST_F(TreeTest, LinkAboveAndBelowInsertWholeChains) {
  struct Case {
    bool above;
    std::string target;
    std::string after;
  };
  // Linking above a head makes "p" the new head. For "a" that changes the parent's firstChild, for
  // "d" and "e" the links of the neighbouring columns.
  const std::vector<Case> cases = {
      {true, "a", "P[p q a b|d|e]"},  {true, "b", "P[a p q b|d|e]"},
      {true, "d", "P[a b|p q d|e]"},  {true, "e", "P[a b|d|p q e]"},
      {false, "a", "P[a p q b|d|e]"}, {false, "b", "P[a b p q|d|e]"},
      {false, "d", "P[a b|d p q|e]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.above ? "above " : "below ") + c.target);
    ObjectPtr parent = Parent("a b|d|e");
    ObjectPtr chain = Chain("p q");
    StrukObject* target = byLabel[c.target];
    EXPECT_EQ(c.above ? LinkAbove(std::move(chain), target) : LinkBelow(std::move(chain), target),
              kOk);
    // A successful link takes ownership and empties the caller's pointer.
    EXPECT_FALSE(chain);
    EXPECT_EQ(Labels(parent.get()), c.after);
    EXPECT_EQ(byLabel["p"]->parent, parent.get());
    EXPECT_EQ(byLabel["q"]->parent, parent.get());
    EXPECT_EQ(CheckLinks(parent.get()), "");
  }
}

TEST_F(TreeTest, AppendColumnsAndLinkColumnAfter) {
  ObjectPtr parent = Parent("a|b");
  ObjectPtr list = Chain("p q");
  // The list's owner is its first head "p"; "r" hangs to its right. AppendColumns then has to take
  // over both columns, not only the first.
  EXPECT_EQ(LinkColumnAfter(Chain("r"), list.get()), kOk);  // a detached list [p q|r]
  EXPECT_EQ(AppendColumns(std::move(list), parent.get()), kOk);
  EXPECT_EQ(Labels(parent.get()), "P[a|b|p q|r]");
  EXPECT_EQ(CheckLinks(parent.get()), "");

  EXPECT_EQ(LinkColumnAfter(Chain("s"), byLabel["a"]), kOk);
  EXPECT_EQ(LinkColumnAfter(Chain("t"), byLabel["q"]), kOk);  // inside a column: after it
  EXPECT_EQ(LinkColumnAfter(Chain("u"), byLabel["r"]), kOk);
  EXPECT_EQ(Labels(parent.get()), "P[a|s|b|p q|t|r|u]");
  EXPECT_EQ(CheckLinks(parent.get()), "");

  // A node without children: the appended column has no left neighbour and must become firstChild.
  ObjectPtr leaf = Node("L");
  EXPECT_EQ(AppendColumns(Chain("x y"), leaf.get()), kOk);
  EXPECT_EQ(Labels(leaf.get()), "L[x y]");
  EXPECT_EQ(CheckLinks(leaf.get()), "");
}

TEST_F(TreeTest, FreeingReleasesEveryNode) {
  ObjectPtr parent = Parent("a b c|d|e f");
  // Chain does not split at bars, so this makes one column of two nodes, labelled "k|l" and "m".
  EXPECT_EQ(AppendColumns(Chain("k|l m"), byLabel["b"]), kOk);
  StrukObject* middle = byLabel["b"];
  EXPECT_EQ(FreeChildren(middle), kOk);
  EXPECT_EQ(middle->firstChild, nullptr);
  // A local copy, because FreeColumn sets the pointer it is given to null. The entries for "e" and
  // "f" in byLabel dangle afterwards and are not used again.
  StrukObject* column = byLabel["e"];
  EXPECT_EQ(FreeColumn(column), kOk);
  EXPECT_EQ(column, nullptr);
  EXPECT_EQ(Labels(parent.get()), "P[a b c|d]");
  StrukObject* node = byLabel["a"];
  EXPECT_EQ(FreeNode(node), kOk);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(Labels(parent.get()), "P[b c|d]");
  EXPECT_EQ(CheckLinks(parent.get()), "");
  EXPECT_EQ(FreeChildren(parent.get()), kOk);
  EXPECT_EQ(parent->firstChild, nullptr);
  parent.reset();
  // Counts blocks over the whole heap, so the line texts of the nodes must be gone as well as the
  // nodes.
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(TreeTest, NullArgumentsGiveTheirCodes) {
  ObjectPtr detached;
  // The freeing calls reset their argument, so they need a variable and not a literal null.
  TreeNode* none = nullptr;
  EXPECT_EQ(ClearLinks(nullptr), kTreeClearNull);
  EXPECT_EQ(UnlinkNode(nullptr, detached), kTreeUnlinkNull);
  EXPECT_EQ(UnlinkColumn(nullptr, detached), kTreeUnlinkNull);
  EXPECT_EQ(FreeNode(none), kTreeFreeNull);
  EXPECT_EQ(FreeColumn(none), kTreeFreeNull);
  EXPECT_EQ(FreeChildren(nullptr), kTreeFreeNull);

  ObjectPtr parent = Parent("a");
  ObjectPtr chain = Chain("p");
  // std::move only offers the chain. As a refused link does not take it, the same pointer can
  // serve all four calls.
  EXPECT_EQ(LinkAbove(std::move(chain), nullptr), kTreeLinkNull);
  EXPECT_EQ(LinkBelow(std::move(chain), nullptr), kTreeLinkNull);
  EXPECT_EQ(AppendColumns(std::move(chain), nullptr), kTreeLinkNull);
  EXPECT_EQ(LinkColumnAfter(std::move(chain), nullptr), kTreeLinkNull);
  EXPECT_TRUE(chain) << "a failed link keeps the chain with its owner";
  EXPECT_EQ(LinkAbove(ObjectPtr(), byLabel["a"]), kTreeLinkNull);
  EXPECT_EQ(LinkBelow(ObjectPtr(), byLabel["a"]), kTreeLinkNull);
  EXPECT_EQ(AppendColumns(ObjectPtr(), byLabel["a"]), kTreeLinkNull);
  EXPECT_EQ(LinkColumnAfter(ObjectPtr(), byLabel["a"]), kTreeLinkNull);

  // A list of columns is not a chain.
  EXPECT_EQ(LinkColumnAfter(Chain("r"), chain.get()), kOk);
  // The chain now has "r" as a right neighbour and is refused with the code for null arguments. It
  // remains the owner of both columns and frees them at the end.
  EXPECT_EQ(LinkBelow(std::move(chain), byLabel["a"]), kTreeLinkNull);
  EXPECT_EQ(Labels(parent.get()), "P[a]");

  heap.FailRequest(heap.Requests() + 1);
  // Starts as success, so that the error code seen below must come from NewNode.
  ErrorCode code = kOk;
  EXPECT_FALSE(NewNode(heap, code));
  EXPECT_EQ(code, kTreeNoMemory);
}

}  // namespace
}  // namespace zelm
