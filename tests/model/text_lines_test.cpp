// Heap strings and TextLines.
#include "model/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/heap.h"
#include "model/tree_check.h"

namespace zelm {
namespace {

// Exercises heap strings and the line list on a counting heap, checking both the resulting text
// and the bytes left allocated. Make builds a doubly linked list through AppendLine, a test
// changes it, and TextString and Backwards then read the result in the two directions. Failure
// paths are reached by telling the shared heap to refuse one chosen request; where several are
// tried in turn, the request count is restarted before each. After each test the fixture demands
// that no byte is still live.
class TextTest : public ::testing::Test {
 protected:
  // Runs after the test body has returned, so its local texts and strings are already destroyed
  // and must have given back their bytes, while the heap member still exists.
  void TearDown() override { EXPECT_EQ(heap.LiveBytes(), 0u) << "bytes leaked"; }

  TextLines Make(const std::vector<std::string>& lines) {
    TextLines text(heap);
    for (const std::string& line : lines) EXPECT_TRUE(AppendLine(text, line));
    return text;
  }

  // The lines read backwards through prev, to show that both directions agree.
  static std::string Backwards(const TextLines& text) {
    // The tail is found by following next from the first node; a null text skips both loops and
    // yields an empty string.
    const LineNode* last = text.First();
    while (last != nullptr && last->next != nullptr) last = last->next;
    std::string out;
    for (const LineNode* node = last; node != nullptr; node = node->prev) {
      // Each line goes in front of what was gathered, with the newline behind it. For "x", "", "z"
      // the string grows as "z", "\nz", "x\n\nz".
      out.insert(0, std::string(node->line.View()) + (out.empty() ? "" : "\n"));
    }
    return out;
  }

  CountingHeap heap;
};

TEST_F(TextTest, HeapStringTakesLengthPlusOneBytesAndCutsAt254) {
  struct Case {
    std::size_t length;
    std::size_t stored;
  };
  // 254 is the last length stored whole. 255 and 400 are both cut to 254 and so occupy 255 bytes;
  // length 0 still takes one byte, which keeps an empty string distinct from a null one.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{254, 254}, Case{255, 254}, Case{400, 254}}) {
    const std::string source(c.length, 'x');
    HeapString s = NewHeapString(heap, source);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(HeapStringLength(s), c.stored) << c.length;
    EXPECT_EQ(GetHeapString(s), source.substr(0, c.stored));
    EXPECT_EQ(heap.LiveBytes(), c.stored + 1) << c.length;
    FreeHeapString(s);
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(heap.LiveBytes(), 0u);
  }
}

TEST_F(TextTest, NullHeapStringReadsEmptyAndShortageGivesNull) {
  HeapString none;
  EXPECT_EQ(HeapStringLength(none), 0u);
  EXPECT_EQ(GetHeapString(none), "");
  FreeHeapString(none);  // nothing for null
  // No request has been made in this test so far, so the first one is that of the next string.
  heap.FailRequest(1);
  EXPECT_TRUE(NewHeapString(heap, "abc").IsNull());
}

TEST_F(TextTest, HeapStringKeepsCodePage437Bytes) {
  const std::string umlauts = "\x84\x94\x81\xE1\x8E\x99\x9A";  // äöüßÄÖÜ
  HeapString s = NewHeapString(heap, umlauts);
  EXPECT_EQ(GetHeapString(s), umlauts);
}

TEST_F(TextTest, GetLineOutsideTheTextIsEmpty) {
  TextLines text = Make({"one", "two", "three"});
  // Lines count from 1. Zero, negative numbers and numbers past the end give an empty string
  // instead of an error.
  const std::vector<std::pair<int, std::string>> cases = {{-1, ""},   {0, ""},      {1, "one"},
                                                          {2, "two"}, {3, "three"}, {4, ""}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(GetLine(text, n), expected) << n;
  EXPECT_EQ(LineCount(text), 3);
  TextLines empty(heap);
  EXPECT_EQ(LineCount(empty), 0);
  EXPECT_EQ(GetLine(empty, 1), "");
}

TEST_F(TextTest, DeleteLineRelinksNeighboursAndKeepsFirstValid) {
  struct Case {
    int n;
    bool deleted;
    std::string rest;
  };
  // Numbers below 1 act like 1, so -3 and 0 both remove "a". A number past the end is refused and
  // the text stays whole.
  const std::vector<Case> cases = {
      {-3, true, "b\nc"}, {0, true, "b\nc"}, {1, true, "b\nc"},
      {2, true, "a\nc"},  {3, true, "a\nb"}, {4, false, "a\nb\nc"},
  };
  for (const Case& c : cases) {
    TextLines text = Make({"a", "b", "c"});
    EXPECT_EQ(DeleteLine(text, c.n), c.deleted) << c.n;
    EXPECT_EQ(TextString(text), c.rest) << c.n;
    EXPECT_EQ(Backwards(text), c.rest) << c.n;
    // Matters when the first line goes: "b" becomes the first node and must lose its link to the
    // freed "a".
    EXPECT_EQ(text.First()->prev, nullptr);
  }
  TextLines single = Make({"only"});
  // Deleting the last remaining line turns the text null, after which even 0 finds nothing to
  // delete.
  EXPECT_TRUE(DeleteLine(single, 1));
  EXPECT_TRUE(single.IsNull());
  EXPECT_FALSE(DeleteLine(single, 1));
  EXPECT_FALSE(DeleteLine(single, 0));
}

TEST_F(TextTest, SetTextReplacesAndLeavesNullWhenMemoryIsShort) {
  TextLines text = Make({"a", "b"});
  SetText("new", text);
  EXPECT_EQ(TextString(text), "new");
  EXPECT_EQ(LineCount(text), 1);
  for (std::uint64_t n : {1, 2}) {  // the string, then the node
    // Restarts the count, so that n means the nth request of the next SetText and not of the whole
    // test.
    heap.ResetRequests();
    heap.FailRequest(n);
    SetText("again", text);
    EXPECT_TRUE(text.IsNull()) << n;
    // Gives the next round an existing text to replace; the refusal hit one request only, so this
    // call succeeds.
    SetText("new", text);
  }
}

TEST_F(TextTest, AppendLineOnShortageLeavesTextUnchanged) {
  TextLines text = Make({"a"});
  const std::size_t before = heap.LiveBytes();
  for (std::uint64_t n : {1, 2}) {
    heap.ResetRequests();
    heap.FailRequest(n);
    EXPECT_FALSE(AppendLine(text, "b")) << n;
    EXPECT_EQ(TextString(text), "a");
    // With n = 2 the string was already allocated when the node was refused, so it has to be
    // released again.
    EXPECT_EQ(heap.LiveBytes(), before);
  }
  heap.ResetRequests();
  TextLines fresh(heap);
  EXPECT_TRUE(AppendLine(fresh, "first"));  // a null text becomes a one-line text
  EXPECT_EQ(TextString(fresh), "first");
}

TEST_F(TextTest, CopyTextIsDeepAndAllOrNothing) {
  TextLines text = Make({"x", "", "z"});
  TextLines copy = CopyText(text);
  EXPECT_EQ(TextString(copy), "x\n\nz");
  EXPECT_EQ(Backwards(copy), "x\n\nz");
  EXPECT_NE(copy.First(), text.First());
  SetText("changed", copy);
  EXPECT_EQ(TextString(text), "x\n\nz");

  const std::size_t before = heap.LiveBytes();
  // Three lines at two requests each, string and node, make six points at which the copy can fail.
  // Lines already copied must be freed each time.
  for (std::uint64_t n = 1; n <= 6; ++n) {
    heap.ResetRequests();
    heap.FailRequest(n);
    TextLines failed = CopyText(text);
    EXPECT_TRUE(failed.IsNull()) << n;
    EXPECT_EQ(heap.LiveBytes(), before) << n;
  }
  TextLines none(heap);
  EXPECT_TRUE(CopyText(none).IsNull());
}

TEST_F(TextTest, EditorLineOperations) {
  TextLines text = Make({"b", "d"});
  // A null position inserts before the first line.
  LineNode* a = text.InsertLineAfter(nullptr, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(text.First(), a);
  ASSERT_NE(text.InsertLineAfter(a->next, "c"), nullptr);
  ASSERT_NE(text.InsertLineAfter(a->next->next->next, "e"), nullptr);
  EXPECT_EQ(TextString(text), "a\nb\nc\nd\ne");
  EXPECT_EQ(Backwards(text), "a\nb\nc\nd\ne");

  // Aims at the next request whatever was counted before, here the replacement string. The old
  // line must survive its refusal.
  heap.FailRequest(heap.Requests() + 1);
  EXPECT_FALSE(text.ReplaceLine(a, "A"));
  EXPECT_EQ(GetLine(text, 1), "a");
  EXPECT_TRUE(text.ReplaceLine(a, "A"));
  EXPECT_EQ(GetLine(text, 1), "A");

  text.RemoveLine(text.First());
  // "a" is gone by now, so the node after the first is "c".
  text.RemoveLine(text.First()->next);  // "c"
  EXPECT_EQ(TextString(text), "b\nd\ne");
  EXPECT_EQ(Backwards(text), "b\nd\ne");
}

}  // namespace
}  // namespace zelm
