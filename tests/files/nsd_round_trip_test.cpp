// Random programs go from the structogram file to diagrams and back: written as .SMD, read,
// each structogram written as a diagram, the diagrams read into a fresh program, and compared
// on everything a diagram holds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/nsd_writer.h"
#include "model/object_record.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "nsd_test_support.h"

namespace zelm {
namespace {

using test::DescribeHeld;
using test::Program;

class RandomProgram {
 public:
  // With undefinedBoxes set, the columns hold UNDEFINEDs too, linked as they stand as pasting
  // can leave them: between boxes, at either end, or nothing else.
  RandomProgram(Program& p, unsigned seed, bool undefinedBoxes = false)
      : p_(p), rng_(seed), undefinedBoxes_(undefinedBoxes) {}

  void Build() {
    const int roots = Below(4) + 1;
    for (int k = 0; k < roots; ++k) {
      ErrorCode code = kOk;
      StrukObject* root =
          k == 0 ? p_.stack.stackHead : NewProcedure(p_.ctx, p_.stack, Name(), code);
      ASSERT_NE(root, nullptr) << code;
      if (k == 0) *root->record.Name() = Name();
      if (!Chance(3)) Text(*root->record.Parameters());
      Common(root);
      FillColumn(root->firstChild, 0);
    }
  }

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int oneIn) { return Below(oneIn) == 0; }

  // Any character a structogram file's line can hold, parentheses and quotes included.
  char Character() {
    static const std::string kPlain = "abcxyz ABC 019 :=<>+-*/()[];,.'?!\"|&%";
    switch (Below(8)) {
      case 0:
        return static_cast<char>(128 + Below(128));
      case 1: {
        const char c = static_cast<char>(1 + Below(31));
        return c == '\n' || c == '\r' ? '\x01' : c;
      }
      default:
        return kPlain[Below(static_cast<int>(kPlain.size()))];
    }
  }

  std::string Line(int maxLength) {
    std::string line;
    for (int n = Below(maxLength + 1); n > 0; --n) line += Character();
    // The only line a structogram file's text cannot hold: it would end the text.
    if (line == "TEXTEND") line += '.';
    return line;
  }

  // A header's name ends at its parenthesis and has no blanks around it.
  std::string Name() {
    static const std::string kName = "abcdefghijklmnopqrstuvwxyz_0123456789 \x84\x94\x81\xE1";
    std::string name;
    for (int n = 1 + Below(32); n > 0; --n) name += kName[Below(static_cast<int>(kName.size()))];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name.empty() ? "p" : name;
  }

  void Text(TextLines& text, bool oneLine = false) {
    std::vector<std::string> lines;
    for (int n = oneLine || Chance(3) ? 1 : 1 + Below(4); n > 0; --n) {
      lines.push_back(Line(Chance(10) ? 254 : 20));
    }
    test::SetLines(text, lines);
  }

  void Common(StrukObject* box) {
    ObjectRecord& r = box->record;
    // The selector of a CASE and its labels are one line each in a diagram.
    Text(r.text, r.kind == ObjectKind::kCase || r.kind == ObjectKind::kXCase);
    if (r.kind == ObjectKind::kWhile && Chance(4)) test::SetLines(r.text, {"endlos"});
    r.textRotated = Chance(4);
    if (ForFields* loop = r.ForPart()) {
      Text(loop->text2);
      loop->text2Rotated = Chance(4);
    }
    if (CallFields* call = r.CallPart()) call->name = Chance(5) ? std::string() : Name();
  }

  void FillColumn(StrukObject* start, int depth) {
    StrukObject* cursor = start;
    if (IsBranchHead(start->kind())) {
      Common(start);
      cursor = start->below;
    }
    const int count = Chance(5) ? 0 : 1 + Below(depth < 2 ? 5 : 3);
    if (undefinedBoxes_) {
      FillAsTheyStand(cursor, count, depth);
      return;
    }
    for (int i = 0; i < count; ++i) {
      ErrorCode code = kOk;
      StrukObject* box = InsertBelow(p_.ctx, cursor, RandomKind(depth), code);
      ASSERT_NE(box, nullptr) << code;
      cursor = box;
      Common(box);
      Children(box, depth);
    }
  }

  // `count` boxes below the place holder, which stays at the column's head now and then.
  void FillAsTheyStand(StrukObject* placeHolder, int count, int depth) {
    StrukObject* cursor = placeHolder;
    if (Chance(4)) placeHolder = nullptr;
    const bool onlyUndefined = Chance(8);
    for (int i = 0; i < count; ++i) {
      const ObjectKind kind =
          onlyUndefined || Chance(5) ? ObjectKind::kUndefined : RandomKind(depth);
      StrukObject* box = LinkNewBelow(p_, kind, cursor, placeHolder);
      if (box == nullptr) return;
      cursor = box;
      Common(box);
      Children(box, depth);
    }
  }

  ObjectKind RandomKind(int depth) {
    static const ObjectKind kSimple[] = {ObjectKind::kAnweisung, ObjectKind::kProcedure,
                                         ObjectKind::kExit};
    static const ObjectKind kNested[] = {ObjectKind::kWhile, ObjectKind::kRepeat,
                                         ObjectKind::kFor,   ObjectKind::kIf,
                                         ObjectKind::kCase,  ObjectKind::kParallel};
    if (depth < 3 && Chance(2)) return kNested[Below(6)];
    return kSimple[Below(3)];
  }

  void Children(StrukObject* box, int depth) {
    if (HasColumnTable(box->kind())) {
      const int want = 1 + Below(8);
      ErrorCode code = kOk;
      while (ColumnCountOf(box) < want) {
        ASSERT_NE(InsertColumnAfter(p_.ctx, LastColumn(box), ObjectKind::kUndefined, code),
                  nullptr);
      }
      while (ColumnCountOf(box) > want) {
        ASSERT_EQ(DeleteColumnFrom(p_.ctx, LastColumn(box), true), kOk);
      }
      box->record.ColumnsPart()->columnCount = static_cast<std::int16_t>(want);
    }
    for (int k = 0; k < ColumnCountOf(box); ++k) FillColumn(ChildColumn(box, k), depth + 1);
  }

  Program& p_;
  std::mt19937 rng_;
  bool undefinedBoxes_;
};

std::string DescribeAll(const StructogramStack& stack) {
  std::string all;
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    all += DescribeHeld(root);
  }
  return all;
}

TEST(NsdRoundTrip, RandomProgramsKeepWhatADiagramHolds) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Program original;
    RandomProgram(original, seed).Build();
    ASSERT_EQ(CheckStack(original.stack), "") << seed;

    Program smd;
    ASSERT_EQ(smd.LoadNew(original.Write()), kOk) << seed;
    ASSERT_EQ(DescribeAll(smd.stack), DescribeAll(original.stack)) << seed;

    Program back;
    NsdDropped dropped;
    for (const StrukObject* root = smd.stack.stackHead; root != nullptr; root = root->below) {
      const std::string diagram = WriteNsd(root, root == smd.stack.stackHead, smd.defaults);
      const NsdReadResult read = test::ReadDiagram(back, diagram, dropped);
      ASSERT_EQ(read.error, kOk) << seed;
      EXPECT_EQ(read.mainProgram, root == smd.stack.stackHead) << seed;
    }
    ASSERT_EQ(DeleteStructogram(back.ctx, back.stack, back.stack.stackHead), kOk);
    EXPECT_FALSE(dropped.Any()) << seed << ": " << DroppedMessage(dropped);
    EXPECT_EQ(CheckStack(back.stack), "") << seed;
    EXPECT_EQ(DescribeAll(back.stack), DescribeAll(smd.stack)) << "seed " << seed;

    // And on to the structogram file again.
    Program again;
    ASSERT_EQ(again.LoadNew(back.Write()), kOk) << seed;
    EXPECT_EQ(DescribeAll(again.stack), DescribeAll(original.stack)) << "seed " << seed;
  }
}

// A diagram holds no UNDEFINED: each structogram's diagram reads back to the tree without them
// (a column of nothing else to its one place holder), and writing that again gives the same
// bytes.
TEST(NsdRoundTrip, RandomProgramsWithUndefinedBoxesWriteTheSameDiagramTwice) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Program original;
    RandomProgram(original, seed, true).Build();
    ASSERT_EQ(CheckStack(original.stack), "");

    Program back;
    NsdDropped dropped;
    for (const StrukObject* root = original.stack.stackHead; root != nullptr; root = root->below) {
      const bool main = root == original.stack.stackHead;
      const std::string diagram = WriteNsd(root, main, original.defaults);
      const NsdReadResult read = test::ReadDiagram(back, diagram, dropped);
      ASSERT_EQ(read.error, kOk);
      EXPECT_EQ(DescribeHeld(read.root), test::DescribeAsDiagram(root));
      EXPECT_EQ(WriteNsd(read.root, main, back.defaults), diagram);
    }
    EXPECT_FALSE(dropped.Any()) << DroppedMessage(dropped);
    EXPECT_EQ(CheckStack(back.stack), "");
  }
}

}  // namespace
}  // namespace zelm
