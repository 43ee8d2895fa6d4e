// Random programs built through the model's operations are written, read back into a fresh
// program and compared field by field, then written again byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "files/smd_output.h"
#include "files/smd_real.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "smd_test_support.h"

namespace zelm {
namespace {

using test::Program;

class RandomProgram {
 public:
  RandomProgram(Program& p, unsigned seed) : p_(p), rng_(seed) {}

  void Build() {
    p_.stack.programName = Name();
    Settings();
    const int roots = Below(4) + 1;
    for (int k = 0; k < roots; ++k) {
      ErrorCode code = kOk;
      StrukObject* root =
          k == 0 ? p_.stack.stackHead : NewProcedure(p_.ctx, p_.stack, Name(), code);
      ASSERT_NE(root, nullptr) << code;
      RootFields& fields = *root->record.RootPart();
      if (k == 0) fields.name = Name();
      fields.nameSize = Size();
      fields.centerName = Chance(3);
      fields.rotateName = Chance(3);
      Text(fields.parameters);
      Common(root);
      FillColumn(root->firstChild, 0);
    }
  }

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int oneIn) { return Below(oneIn) == 0; }

  // Sizes as the slider gives them, and arbitrary ones of up to 15 digits, negative included.
  double Size() {
    switch (Below(3)) {
      case 0:
        return Below(300) / 100.0;
      case 1:
        return 1.0;
      default: {
        const double raw =
            std::ldexp(static_cast<double>(rng_()), Below(80) - 60) * (Chance(4) ? -1.0 : 1.0);
        double value = 0.0;
        ParseSmdReal(FormatSmdReal(raw), value);
        return value;
      }
    }
  }

  char Character() {
    static const std::string kPlain =
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 :=<>+-*/()[];,.'?!\"|";
    static const std::string kGerman = "\x84\x94\x81\x8E\x99\x9A\xE1";
    switch (Below(12)) {
      case 0:
        return kGerman[Below(static_cast<int>(kGerman.size()))];
      case 1:
        return '\t';
      case 2:
        return static_cast<char>(128 + Below(128));
      case 3: {
        // Control characters, but not the line feed that ends a line.
        const char c = static_cast<char>(1 + Below(31));
        return c == '\n' ? '\x01' : c;
      }
      default:
        return kPlain[Below(static_cast<int>(kPlain.size()))];
    }
  }

  std::string Line(int maxLength) {
    std::string line;
    for (int n = Below(maxLength + 1); n > 0; --n) line += Character();
    // The only line a text cannot hold: it would end the text.
    if (line == "TEXTEND") line += '.';
    return line;
  }

  // Names are typed into a field that takes the codes 32 to 255.
  std::string Name() {
    std::string name;
    for (int n = Below(33); n > 0; --n) name += static_cast<char>(32 + Below(224));
    return name;
  }

  void Text(TextLines& text) {
    std::vector<std::string> lines;
    for (int n = Chance(3) ? 1 : 1 + Below(4); n > 0; --n)
      lines.push_back(Line(Chance(10) ? 254 : 30));
    test::SetLines(text, lines);
  }

  void Common(StrukObject* box) {
    Text(box->record.text);
    box->record.textSize = Size();
    box->record.textRotated = Chance(4);
    if (ForFields* loop = box->record.ForPart()) {
      Text(loop->text2);
      loop->text2Size = Size();
      loop->text2Rotated = Chance(4);
    }
    if (CallFields* call = box->record.CallPart()) {
      call->name = Name();
      call->nameSize = Size();
      if (box->kind() == ObjectKind::kProcedure || Chance(2)) Text(call->parameters);
    }
  }

  // Random boxes in the column of `start` (a place holder or a branch head above one), linked as
  // they stand, as pasting can leave them: UNDEFINEDs between boxes, at either end, or nothing
  // but UNDEFINEDs. The place holder the column came with stays at its head now and then;
  // otherwise the first box takes its place.
  void FillColumn(StrukObject* start, int depth) {
    StrukObject* cursor = start;
    if (IsBranchHead(start->kind())) {
      Common(start);
      cursor = start->below;
    }
    StrukObject* placeHolder = cursor;
    if (Chance(4)) {
      Common(placeHolder);
      placeHolder = nullptr;
    }
    const bool onlyUndefined = Chance(8);
    const int count = Chance(5) ? 0 : 1 + Below(depth < 2 ? 5 : 3);
    for (int i = 0; i < count; ++i) {
      const ObjectKind kind = onlyUndefined ? ObjectKind::kUndefined : RandomKind(depth);
      StrukObject* box = LinkNewBelow(p_, kind, cursor, placeHolder);
      if (box == nullptr) return;
      cursor = box;
      Common(box);
      Children(box, depth);
    }
  }

  ObjectKind RandomKind(int depth) {
    static const ObjectKind kSimple[] = {ObjectKind::kAnweisung, ObjectKind::kProcedure,
                                         ObjectKind::kExit, ObjectKind::kUndefined};
    static const ObjectKind kNested[] = {ObjectKind::kWhile, ObjectKind::kRepeat,
                                         ObjectKind::kFor,   ObjectKind::kIf,
                                         ObjectKind::kCase,  ObjectKind::kParallel};
    // Nesting five deep, rarer further down, so that a program stays at some hundred boxes.
    if (depth < 5 && Chance(depth < 2 ? 2 : 5)) return kNested[Below(6)];
    return kSimple[Below(4)];
  }

  void Children(StrukObject* box, int depth) {
    const ObjectKind kind = box->kind();
    if (HasColumnTable(kind)) {
      // Between one and eight columns: add some after the three it came with, or remove some.
      const int want = 1 + Below(8);
      ErrorCode code = kOk;
      while (ColumnCountOf(box) < want) {
        ASSERT_NE(InsertColumnAfter(p_.ctx, LastColumn(box), ObjectKind::kUndefined, code),
                  nullptr);
      }
      while (ColumnCountOf(box) > want) {
        ASSERT_EQ(DeleteColumnFrom(p_.ctx, LastColumn(box), true), kOk);
      }
    }
    // By number: filling a column may replace the place holder at its head.
    for (int k = 0; k < ColumnCountOf(box); ++k) FillColumn(ChildColumn(box, k), depth + 1);
  }

  void Settings() {
    SystemSettings& s = p_.system;
    PrinterSettings& pr = p_.printer;
    s.centreHorizontally = Chance(2);
    s.centreVertically = Chance(2);
    s.thickFrames = Chance(2);
    s.objectAligned = Chance(2);
    s.printImageOff = Chance(2);
    s.globalTextFactor = Size();
    s.fontName = Chance(2) ? "SANS.CHR" : "SERIF.CHR";
    pr.enlargement = Size();
    pr.fitMode = static_cast<std::uint8_t>(Below(5));
    pr.lineThicknessFactor = Size();
    pr.leftMm = Size();
    pr.rightMm = Size();
    pr.topMm = Size();
    pr.bottomMm = Size();
    pr.onePerPage = Chance(2);
    pr.distanceMm = Size();
  }

  Program& p_;
  std::mt19937 rng_;
};

TEST(SmdRoundTrip, RandomProgramsReadBackFieldByField) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Program original;
    RandomProgram(original, seed).Build();
    ASSERT_EQ(CheckStack(original.stack), "");
    const std::string written = original.Write();

    Program read;
    ASSERT_EQ(read.LoadNew(written), kOk);
    ASSERT_EQ(CheckStack(read.stack), "");
    EXPECT_EQ(test::DescribeStored(read.stack), test::DescribeStored(original.stack));
    EXPECT_EQ(test::DescribeStored(read.system, read.printer),
              test::DescribeStored(original.system, original.printer));
    EXPECT_EQ(read.Write(), written);

    // The last structogram alone, as a file that is added to a loaded program.
    const StrukObject* last = StructogramAt(original.stack, StructogramCount(original.stack) - 1);
    SmdOutput out;
    SmdWriter writer{out, original.system, original.printer};
    ASSERT_EQ(WriteActive(writer, last), kOk);
    Program added;
    ASSERT_EQ(added.Read(out.Bytes(), false), kOk);
    ASSERT_EQ(StructogramCount(added.stack), 2);
    EXPECT_EQ(test::DescribeStored(added.stack.stackHead->below), test::DescribeStored(last));

    // A deep copy, as the clipboard and the undo history make them, keeps every box too.
    ErrorCode code = kOk;
    const ObjectPtr copy = CopyObject(original.ctx, last, code);
    ASSERT_NE(copy, nullptr) << code;
    EXPECT_EQ(test::DescribeStored(copy.get()), test::DescribeStored(last));
  }
}

// UNDEFINED boxes wherever the editor can leave them: between two boxes, at the head and the end
// of a column, in the branches of IF, CASE and PARALLEL, and columns of nothing else. Each
// program is written, read back and written again: the same boxes in the same places, the same
// bytes.
TEST(SmdRoundTrip, UndefinedBoxesStayWhereTheyStand) {
  const char* shapes[] = {
      "ROOT[ANWEISUNG UNDEFINED ANWEISUNG]",
      "ROOT[UNDEFINED ANWEISUNG]",
      "ROOT[ANWEISUNG UNDEFINED]",
      "ROOT[UNDEFINED UNDEFINED UNDEFINED]",
      "ROOT[UNDEFINED]",
      "ROOT[WHILE[UNDEFINED ANWEISUNG UNDEFINED] UNDEFINED REPEAT[UNDEFINED UNDEFINED]]",
      "ROOT[FOR[ANWEISUNG UNDEFINED EXIT]]",
      "ROOT[IF[XIF UNDEFINED ANWEISUNG|XIF ANWEISUNG UNDEFINED]]",
      "ROOT[IF[XIF UNDEFINED UNDEFINED|XIF UNDEFINED] UNDEFINED]",
      "ROOT[CASE[XCASE UNDEFINED PROCEDURE|XCASE UNDEFINED UNDEFINED|XCASE EXIT UNDEFINED "
      "ANWEISUNG]]",
      "ROOT[PARALLEL[UNDEFINED ANWEISUNG|UNDEFINED UNDEFINED|ANWEISUNG UNDEFINED]]",
      "ROOT[UNDEFINED PARALLEL[UNDEFINED|IF[XIF UNDEFINED|XIF UNDEFINED UNDEFINED]] UNDEFINED]",
  };
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    Program original;
    ASSERT_TRUE(test::BuildFirstRoot(original, shape));
    ASSERT_EQ(CheckStack(original.stack), "");
    ASSERT_EQ(DescribeShape(original.stack.stackHead), shape);
    const std::string written = original.Write();

    Program read;
    ASSERT_EQ(read.LoadNew(written), kOk);
    EXPECT_EQ(CheckStack(read.stack), "");
    EXPECT_EQ(DescribeShape(read.stack.stackHead), shape);
    EXPECT_EQ(test::DescribeStored(read.stack), test::DescribeStored(original.stack));
    EXPECT_EQ(read.Write(), written);
    EXPECT_TRUE(read.reported.empty());
  }
}

}  // namespace
}  // namespace zelm
