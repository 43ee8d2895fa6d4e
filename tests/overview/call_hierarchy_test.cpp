// The call hierarchy: the listing of small programs compared line by line, calls found at any
// depth and in reading order, names compared exactly, large programs, the limit and a listing
// cut short by the heap.
#include "overview/call_hierarchy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_builder.h"

namespace zelm::test {
namespace {

// Builds programs in memory, works out which structogram calls which, and compares the written
// listing with the expected lines. Listing runs the two steps in their required order:
// ComputeCallMatrix fills the matrix, then WriteCallListing turns it into text on the builder's
// heap. Lines copies that text into standard strings, which outlive it. Other tests read the
// matrix directly, go one past the size limit, or let the heap refuse requests while the listing
// is written.
std::vector<std::string> Lines(const TextLines& text) {
  std::vector<std::string> out;
  for (const LineNode* n = text.First(); n != nullptr; n = n->next)
    out.emplace_back(n->line.View());
  return out;
}

// The expected status applies to the writing alone; the matrix must always be complete. The text
// is freed on return, so the heap is left holding only the program.
std::vector<std::string> Listing(ProgramBuilder& p,
                                 HierarchyStatus expected = HierarchyStatus::kComplete) {
  CallMatrix matrix;
  EXPECT_EQ(ComputeCallMatrix(p.stack, matrix), HierarchyStatus::kComplete);
  TextLines listing(p.heap);
  EXPECT_EQ(WriteCallListing(p.stack, matrix, listing), expected);
  return Lines(listing);
}

TEST(CallHierarchy, SmallProgramWithRecursionAMissingAndAnUnusedProcedure) {
  ProgramBuilder p({"Haupt", "Eingabe", "Rechnen", "Unbenutzt"});
  StrukObject* main = p.At(0);
  p.Call(main, "Eingabe");
  StrukObject* branch = p.Append(main, ObjectKind::kIf);
  p.Call(ProgramBuilder::Column(branch, 0), "Drucken");
  // Column is asked again because the first call replaced the place holder. It now returns that
  // call, and the new one goes below it.
  p.Call(ProgramBuilder::Column(branch, 0), "Rechnen");
  p.Call(ProgramBuilder::Column(branch, 1), "Zeigen");
  p.Call(main, "Anzeigen");
  StrukObject* loop = p.Append(main, ObjectKind::kWhile);
  p.Call(ProgramBuilder::Column(loop, 0), "Drucken");
  p.Call(main, "Rechnen");
  StrukObject* calc = p.At(2);
  p.Call(calc, "Rechnen");
  // Differs from a structogram's name only in case: unknown.
  StrukObject* parallel = p.Append(calc, ObjectKind::kParallel);
  StrukObject* repeat = p.Append(ProgramBuilder::Column(parallel, 1), ObjectKind::kRepeat);
  p.Call(ProgramBuilder::Column(repeat, 0), "rechnen");

  // Haupt calls Drucken and Rechnen twice, yet each is listed once. Unknown names stand in the
  // order of their first call, and their heading appears only where there are some; the other two
  // headings stay even when nothing follows.
  const std::vector<std::string> expected = {
      "",
      "Programm : Demo",
      "",
      "Prozedur : Haupt",
      "\twird aufgerufen von :",
      "\truft auf :",
      "\t\tEingabe",
      "\t\tRechnen",
      "\truft unbekannte Prozeduren auf :",
      "\t\tDrucken",
      "\t\tZeigen",
      "\t\tAnzeigen",
      "",
      "Prozedur : Eingabe",
      "\twird aufgerufen von :",
      "\t\tHaupt",
      "\truft auf :",
      "",
      "Prozedur : Rechnen",
      "\twird aufgerufen von :",
      "\t\tHaupt",
      "\t\tRechnen",
      "\truft auf :",
      "\t\tRechnen",
      "\truft unbekannte Prozeduren auf :",
      "\t\trechnen",
      "",
      "Prozedur : Unbenutzt",
      "\twird aufgerufen von :",
      "\truft auf :",
      "",
  };
  EXPECT_EQ(Listing(p), expected);
}

TEST(CallHierarchy, OnlyTheMainProgram) {
  ProgramBuilder p({"Haupt"});
  const std::vector<std::string> expected = {
      "", "Programm : Demo", "", "Prozedur : Haupt", "\twird aufgerufen von :", "\truft auf :", ""};
  EXPECT_EQ(Listing(p), expected);
}

// Umlauts, an empty name, 32 characters and a name given twice: a call reaches the first
// structogram of its name, and every name is listed as stored.
TEST(CallHierarchy, NamesAreListedAsStoredAndCallsReachTheFirstOfTwoEqualNames) {
  const std::string longName(32, 'L');
  ProgramBuilder p({"Haupt",
                    "Gr\x94\xE1"
                    "e",
                    "", longName, "Haupt"});
  // The literal is split because a hex escape takes in all hex digits that follow, and "e" is one.
  p.Call(p.At(0),
         "Gr\x94\xE1"
         "e");
  p.Call(p.At(0), "");
  p.Call(p.At(0), longName);
  // The caller is the second Haupt, but the call counts for the first, which therefore lists Haupt
  // as its caller while the second lists none.
  p.Call(p.At(4), "Haupt");
  const std::vector<std::string> lines = Listing(p);
  // Skips the three lines before the first structogram and takes its seven: name, two headings,
  // one caller and three callees.
  const std::vector<std::string> main(lines.begin() + 3, lines.begin() + 10);
  EXPECT_EQ(main, (std::vector<std::string>{"Prozedur : Haupt",
                                            "\twird aufgerufen von :", "\t\tHaupt", "\truft auf :",
                                            "\t\tGr\x94\xE1"
                                            "e",
                                            "\t\t", "\t\t" + longName}));
  const std::vector<std::string> second(lines.end() - 5, lines.end());
  EXPECT_EQ(second, (std::vector<std::string>{"Prozedur : Haupt", "\twird aufgerufen von :",
                                              "\truft auf :", "\t\tHaupt", ""}));
}

// 500 structograms, each calling the next one, one seven further on and every tenth itself.
TEST(CallHierarchy, FiveHundredStructogramsCallingEachOther) {
  constexpr int kCount = 500;
  ProgramBuilder p({"P0"});
  for (int i = 1; i < kCount; ++i) p.Add("P" + std::to_string(i));
  int k = 0;
  for (StrukObject* r = p.stack.stackHead; r != nullptr; r = r->below, ++k) {
    // The remainder wraps the end round to the start: P499 calls P0 and, as 506 % 500 = 6, P6.
    p.Call(r, "P" + std::to_string((k + 1) % kCount));
    p.Call(r, "P" + std::to_string((k + 7) % kCount));
    if (k % 10 == 0) p.Call(r, "P" + std::to_string(k));
  }
  CallMatrix matrix;
  ASSERT_EQ(ComputeCallMatrix(p.stack, matrix), HierarchyStatus::kComplete);
  // The caller comes first, then the callee. 0 is a multiple of ten and calls itself, 1 is not and
  // does not.
  EXPECT_TRUE(matrix.Calls(0, 0));
  EXPECT_TRUE(matrix.Calls(499, 0));
  EXPECT_TRUE(matrix.Calls(499, 6));
  EXPECT_FALSE(matrix.Calls(1, 1));
  // The sum is 3 + 500 * 8 + 2 * 50 = 4103; a structogram that calls itself adds one line as
  // caller and one as callee.
  const std::vector<std::string> lines = Listing(p);
  // Per structogram: name, two headings, two or three callers and callees, the empty line.
  EXPECT_EQ(lines.size(), 3u + kCount * 8u + 2u * (kCount / 10));
  // P499 is reached from 499 - 1 = 498 and 499 - 7 = 492; callers are listed in stack order, so
  // P492 comes first.
  const std::vector<std::string> last(lines.end() - 8, lines.end());
  EXPECT_EQ(last,
            (std::vector<std::string>{"Prozedur : P499", "\twird aufgerufen von :", "\t\tP492",
                                      "\t\tP498", "\truft auf :", "\t\tP0", "\t\tP6", ""}));
}

TEST(CallHierarchy, MoreStructogramsThanTheLimitAreRefused) {
  ProgramBuilder p({"P0"});
  // P0 exists already, so running up to and including the limit gives one structogram too many.
  for (int i = 1; i <= kHierarchyMaxStructograms; ++i) p.Add("P" + std::to_string(i));
  CallMatrix matrix;
  EXPECT_EQ(ComputeCallMatrix(p.stack, matrix), HierarchyStatus::kTooMany);
  EXPECT_TRUE(matrix.calls.empty());
}

TEST(CallHierarchy, AListingCutShortByTheHeapKeepsItsBeginning) {
  ProgramBuilder p({"Haupt", "Eingabe"});
  p.Call(p.At(0), "Eingabe");
  const std::vector<std::string> full = Listing(p);
  CallMatrix matrix;
  ASSERT_EQ(ComputeCallMatrix(p.stack, matrix), HierarchyStatus::kComplete);
  // Taken with the program built and the matrix computed, so that a difference at the end can only
  // come from the listing.
  const std::size_t before = p.heap.LiveBlocks();
  {
    // The inner scope destroys the partial listing before the blocks are counted again.
    TextLines listing(p.heap);
    // Restarts the count, so that 9 refers to requests made while writing the listing and not
    // while building the program.
    p.heap.ResetRequests();
    p.heap.FailFrom(9);
    EXPECT_EQ(WriteCallListing(p.stack, matrix, listing), HierarchyStatus::kIncomplete);
    p.heap.ResetRequests();
    const std::vector<std::string> cut = Lines(listing);
    // Must hold before the comparison below, which reads as many elements from full as cut has.
    ASSERT_LT(cut.size(), full.size());
    ASSERT_FALSE(cut.empty());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), full.begin()));
  }
  EXPECT_EQ(p.heap.LiveBlocks(), before);
}

}  // namespace
}  // namespace zelm::test
