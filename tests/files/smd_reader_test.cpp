/*
 * Feeds whole SMD files to the reader and checks the program that results. A test usually builds a
 * Program and passes it a file with LoadNew, which replaces the contents, or with Read and false,
 * which adds to them. It then looks at the returned code, the recorded reports, boxes and font
 * loads, and the tree itself. CheckStack answers with an empty string for a valid tree, and
 * DescribeShape spells out the nested kinds with columns divided by "|". Several tests also write
 * the program and load the result, so reader and writer are held to each other. Broken, cut and
 * damaged files and failing memory must still leave a valid tree.
 */
#include "files/smd_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/smd_error.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "smd_test_support.h"

namespace zelm {
namespace {

using test::Doc;
using test::Example;
using test::Fixture;
using test::Program;

// Text lines are counted from 1.
std::string Line(const TextLines& text, int n) { return GetLine(text, n); }

// Structograms are counted from 0, unlike text lines. A fresh Program already holds one, so the
// first structogram added to it is Root(p, 1).
StrukObject* Root(Program& p, int k) { return StructogramAt(p.stack, k); }

// Removes every CR, as a file saved by a Unix editor would look.
std::string LfOnly(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

// Each example is read twice, as stored and with its CRs removed, and both programs must write the
// stored bytes. An attribute that the reader dropped would be missing from that output.
TEST(SmdReader, ExamplesReadBackAndWriteAgainByteForByte) {
  for (const std::string& name : test::kExamples) {
    SCOPED_TRACE(name);
    const std::string bytes = Example(name);
    ASSERT_FALSE(bytes.empty());
    Program p;
    ASSERT_EQ(p.LoadNew(bytes), kOk);
    EXPECT_EQ(CheckStack(p.stack), "");
    EXPECT_TRUE(p.reported.empty());
    EXPECT_TRUE(p.boxes.empty());
    EXPECT_EQ(p.Write(), bytes);

    Program unix;
    ASSERT_EQ(unix.LoadNew(LfOnly(bytes)), kOk);
    EXPECT_EQ(test::DescribeStored(unix.stack), test::DescribeStored(p.stack));
    // Compared with the bytes that still have their CRs: the line ends of the input leave no trace
    // in the program, and the writer supplies its own.
    EXPECT_EQ(unix.Write(), bytes);
  }
}

// A file with UNDEFINEDs between boxes, at both ends of columns, in every kind of column and
// in columns of nothing else: each one is read where it stands, with its own text.
TEST(SmdReader, UndefinedBoxesAreReadWhereTheyStand) {
  const std::string bytes = Fixture("undefined_boxes.SMD");
  ASSERT_FALSE(bytes.empty());
  Program p;
  ASSERT_EQ(p.LoadNew(bytes), kOk);
  EXPECT_EQ(CheckStack(p.stack), "");
  EXPECT_EQ(DescribeShape(p.stack.stackHead),
            "ROOT[UNDEFINED ANWEISUNG UNDEFINED WHILE[UNDEFINED ANWEISUNG UNDEFINED] IF[XIF "
            "UNDEFINED ANWEISUNG|XIF UNDEFINED UNDEFINED] CASE[XCASE UNDEFINED|XCASE ANWEISUNG "
            "UNDEFINED|XCASE UNDEFINED ANWEISUNG] PARALLEL[UNDEFINED UNDEFINED|ANWEISUNG UNDEFINED "
            "ANWEISUNG] UNDEFINED]");
  // The boxes of a column hang below one another, so two steps down from the first child lead to
  // the third box, the UNDEFINED after the statement.
  const StrukObject* body = p.stack.stackHead->firstChild;
  EXPECT_EQ(TextString(body->record.text), "u1");
  EXPECT_EQ(TextString(body->below->below->record.text), "u3");
  EXPECT_EQ(p.Write(), bytes);
}

TEST(SmdReader, ExampleShapes) {
  struct Case {
    const char* file;
    // Index from 0, so SORTIER.SMD is compared at its second structogram.
    int root;
    const char* shape;
  } cases[] = {
      {"SORTIER.SMD", 1,
       "ROOT[ANWEISUNG WHILE[ANWEISUNG FOR[IF[XIF PROCEDURE ANWEISUNG|XIF UNDEFINED]]]]"},
      {"GGT.SMD", 0, "ROOT[ANWEISUNG IF[XIF ANWEISUNG EXIT|XIF PROCEDURE ANWEISUNG]]"},
      {"MENUE.SMD", 0,
       "ROOT[REPEAT[ANWEISUNG ANWEISUNG CASE[XCASE PROCEDURE|XCASE PROCEDURE|XCASE "
       "PARALLEL[ANWEISUNG|ANWEISUNG] ANWEISUNG|XCASE ANWEISUNG|XCASE ANWEISUNG]]]"},
  };
  for (const Case& c : cases) {
    Program p;
    ASSERT_EQ(p.LoadNew(Example(c.file)), kOk);
    EXPECT_EQ(DescribeShape(Root(p, c.root)), c.shape) << c.file;
  }
  Program menu;
  ASSERT_EQ(menu.LoadNew(Example("MENUE.SMD")), kOk);
  // Names keep the single bytes of the file: \x81 is the u umlaut in the DOS code pages 437 and
  // 850, not UTF-8.
  EXPECT_EQ(menu.stack.programName, "Men\x81steuerung");
  EXPECT_EQ(StructogramCount(menu.stack), 3);
  EXPECT_EQ(menu.stack.stackHead->record.RootPart()->name, "Men\x81");
  EXPECT_TRUE(menu.system.PrintImage());
  EXPECT_TRUE(menu.system.centreHorizontally);
  EXPECT_EQ(menu.printer.fitMode, 1);
  EXPECT_TRUE(menu.printer.onePerPage);
  EXPECT_EQ(menu.printer.leftMm, 25.0);
  // Each structogram was laid out once it was read; after a new load the first is active.
  EXPECT_EQ(menu.layouts, 3);
  EXPECT_EQ(menu.stack.active, menu.stack.stackHead);
  EXPECT_TRUE(Root(menu, 2)->record.RootPart()->rotateName);
}

TEST(SmdReader, CaseWithFiveBranchesHasFiveColumns) {
  Program p;
  const std::string bytes = Fixture("case_five.SMD");
  ASSERT_EQ(p.LoadNew(bytes), kOk);
  StrukObject* choice = p.stack.stackHead->firstChild;
  EXPECT_EQ(DescribeShape(choice),
            "CASE[XCASE ANWEISUNG|XCASE ANWEISUNG|XCASE ANWEISUNG|XCASE UNDEFINED|XCASE "
            "ANWEISUNG]");
  // A CASE starts out with three columns, as ConstructWithoutColumnsInTheFileKeepsItsOwn shows, so
  // two have to be added here while reading, and the stored count must follow.
  EXPECT_EQ(choice->record.ColumnsPart()->columnCount, 5);
  // Columns count from 0, so index 4 is the fifth. ChildColumn gives the branch head, whose text
  // is the label; the boxes of the branch start one below it.
  EXPECT_EQ(Line(ChildColumn(choice, 4)->record.text, 1), "Fr");
  EXPECT_EQ(Line(ChildColumn(choice, 4)->below->record.text, 2), "planen");
  EXPECT_EQ(CheckStack(p.stack), "");
  EXPECT_EQ(p.Write(), bytes);
}

TEST(SmdReader, EmptyLeftBranchKeepsItsPlaceHolder) {
  Program p;
  const std::string bytes = Fixture("if_empty_left.SMD");
  ASSERT_EQ(p.LoadNew(bytes), kOk);
  StrukObject* choice = p.stack.stackHead->firstChild;
  EXPECT_EQ(DescribeShape(choice), "IF[XIF UNDEFINED|XIF ANWEISUNG]");
  // The first child of an IF is the head of its left branch, and the place holder stands below
  // that head. An empty branch is therefore two boxes, and the label survives.
  EXPECT_EQ(Line(choice->firstChild->record.text, 1), "ja");
  EXPECT_EQ(p.Write(), bytes);
}

TEST(SmdReader, TextendEndsTheTextEarly) {
  Program p;
  ASSERT_EQ(p.LoadNew(Fixture("textend_early.SMD")), kOk);
  StrukObject* first = p.stack.stackHead->firstChild;
  EXPECT_EQ(TextString(first->record.text), "erste Zeile");
  // The line after the text is an attribute line nobody knows, and is passed over.
  EXPECT_EQ(first->record.textSize, 2.0);
  // The unknown attribute line does not disturb what follows: the second statement is still read
  // as a box of its own.
  EXPECT_EQ(DescribeChainShape(first), "ANWEISUNG ANWEISUNG");
}

TEST(SmdReader, BadNumberStopsWithTheLineNamed) {
  Program p;
  EXPECT_EQ(p.LoadNew(Fixture("bad_size.SMD")), kSmdBadNumber);
  // The first structogram stays, the second with what was read before the bad line.
  ASSERT_EQ(StructogramCount(p.stack), 2);
  EXPECT_EQ(DescribeShape(Root(p, 0)), "ROOT[ANWEISUNG]");
  EXPECT_EQ(DescribeShape(Root(p, 1)), "ROOT[ANWEISUNG ANWEISUNG]");
  // The literal is split after \xE1 because a hex escape takes in every hex digit that follows;
  // written in one piece, the "e" would become part of it.
  EXPECT_EQ(Line(Root(p, 1)->firstChild->below->record.text, 1),
            "mit falscher Gr\x94\xE1"
            "e");
  // The line in the size's place reads "gross", so the box stays at 1.0, while the text read
  // before it is kept.
  EXPECT_EQ(Root(p, 1)->firstChild->below->record.textSize, 1.0);
  EXPECT_EQ(CheckStack(p.stack), "");
  EXPECT_EQ(p.lastLine, 81);
  // One failure is reported twice with the same code, yet only one box with the line is shown.
  EXPECT_EQ(p.reported, (std::vector<ErrorCode>{kSmdBadNumber, kSmdBadNumber}));
  ASSERT_EQ(p.boxes.size(), 1u);
  EXPECT_EQ(p.boxes[0], "Inhalt der aktuellen Zeile:||Zeile:81 - Inhalt:|gross| /     OK");
}

TEST(SmdReader, SingleStructogramIsAddedToTheLoadedProgram) {
  Program p;
  ASSERT_EQ(p.LoadNew(Example("GGT.SMD")), kOk);
  p.system.centreHorizontally = true;
  // 33.0 differs from the 25.0 that MENUE.SMD carries, so the check further down reveals whether
  // adding that file overwrote the margin.
  p.printer.leftMm = 33.0;
  // GGT.SMD gives 2 structograms, this file makes them 3, and MENUE.SMD with its own 3 brings the
  // count to 6.
  ASSERT_EQ(p.Read(Fixture("single.SMD"), false), kOk);
  ASSERT_EQ(StructogramCount(p.stack), 3);
  StrukObject* added = Root(p, 2);
  EXPECT_EQ(added->record.RootPart()->name, "Hauptprogramm");
  EXPECT_EQ(DescribeShape(added), "ROOT[ANWEISUNG]");
  // The added structogram becomes the active one, whereas after LoadNew the first one is active.
  EXPECT_EQ(p.stack.active, added);
  EXPECT_EQ(p.stack.activeName, "Hauptprogramm");
  EXPECT_EQ(p.stack.programName, "Euklid");

  // Adding a whole program skips its header and global attributes.
  ASSERT_EQ(p.Read(Example("MENUE.SMD"), false), kOk);
  EXPECT_EQ(StructogramCount(p.stack), 6);
  EXPECT_EQ(p.stack.programName, "Euklid");
  EXPECT_FALSE(p.system.PrintImage());
  EXPECT_EQ(p.printer.leftMm, 33.0);
  // One font load for three files read: CHAR_FILE belongs to the global block, which is passed
  // over when a file is added.
  EXPECT_EQ(p.fontLoads.size(), 1u);
  EXPECT_EQ(CheckStack(p.stack), "");
}

TEST(SmdReader, FileWithoutGlobalBlockLosesItsIndentation) {
  Program fresh;
  ASSERT_EQ(fresh.LoadNew(Fixture("legacy_tabs.SMD")), kOk);
  StrukObject* box = fresh.stack.stackHead->firstChild;
  EXPECT_EQ(fresh.stack.programName, "Alt");
  EXPECT_EQ(TextString(box->record.text), "z\x84hle hoch\nweiter");
  EXPECT_EQ(box->record.textSize, 1.5);

  // Added to a loaded program, the same: otherwise the indented "TEXTEND" would not end the text.
  Program added;
  ASSERT_EQ(added.Read(Fixture("legacy_tabs.SMD"), false), kOk);
  EXPECT_EQ(TextString(Root(added, 1)->firstChild->record.text), "z\x84hle hoch\nweiter");
  EXPECT_EQ(added.stack.programName, "UNBEKANNT");

  // A file with the global block keeps the control characters at the start of its text lines.
  Program modern;
  // A replace of length 0 only inserts. A first line "PROGRAM Alt" with CR and LF takes 13 bytes,
  // so the empty global block goes in right behind it. Now the indented "TEXTEND" keeps its
  // indentation and no longer matches, the text runs on, and the file ends inside an attribute
  // block.
  ASSERT_EQ(modern.LoadNew(Fixture("legacy_tabs.SMD").replace(13, 0, "ATTRIBUTE\r\nATTR_END\r\n")),
            kSmdEndInAttributes);
}

TEST(SmdReader, StrayBranchHeadIsSkipped) {
  Program p;
  ASSERT_EQ(p.LoadNew(Fixture("stray_xif.SMD")), kOk);
  StrukObject* root = p.stack.stackHead;
  // An XIF inside a loop is passed over without a report. Reading goes on in the same column, so
  // "nachher" becomes the loop's second box and EXIT still lands outside the loop.
  EXPECT_EQ(DescribeShape(root), "ROOT[WHILE[ANWEISUNG ANWEISUNG] EXIT]");
  EXPECT_EQ(Line(root->firstChild->firstChild->below->record.text, 1), "nachher");
  EXPECT_EQ(root->firstChild->below->record.CallPart()->name, "Streu");
  EXPECT_TRUE(p.reported.empty());
}

TEST(SmdReader, BranchWithoutItsHeadLineStillReplacesThePlaceHolder) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  Program p;
  // The first branch opens straight with UNDEFINED, without an XIF line, while the second has its
  // XIF but no boxes. The IF must still end up with two heads and a box under each.
  ASSERT_EQ(p.LoadNew(Doc({"PROCEDURE A"}) + attributes + Doc({"BEGIN", "IF"}) + attributes +
                      Doc({"UNDEFINED", "ATTRIBUTE", "TEXT", "u", "TEXTEND", "ATTR_END"}) +
                      Doc({"ANWEISUNG"}) + attributes + Doc({"ELSE", "XIF"}) + attributes +
                      Doc({"END", "END", ""})),
            kOk);
  // The file's UNDEFINED takes the place holder's place and stays above the statement.
  const StrukObject* box = p.stack.stackHead->firstChild;
  EXPECT_EQ(DescribeShape(box), "IF[XIF UNDEFINED ANWEISUNG|XIF UNDEFINED]");
  EXPECT_EQ(TextString(box->firstChild->below->record.text), "u");
}

// Inputs the fuzzer once failed on: they read to a valid program whose file reads back to the
// same file.
TEST(SmdReader, KeptFuzzInputsReadBackStably) {
  const std::filesystem::path folder =
      std::filesystem::path(ZELM_TEST_SOURCE_DIR) / "fixtures/crashes";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++inputs;
    Program p;
    // The code is ignored, since a kept input may be a broken file. Only the file written from it
    // has to load without error.
    p.LoadNew(Fixture("crashes/" + entry.path().filename().string()));
    ASSERT_EQ(CheckStack(p.stack), "");
    const std::string written = p.Write();
    Program again;
    ASSERT_EQ(again.LoadNew(written), kOk);
    EXPECT_EQ(again.Write(), written);
  }
  // Without this, an empty folder would let the test pass with nothing read.
  EXPECT_GT(inputs, 0);
}

TEST(SmdReader, AttributesWithoutAPlaceAreReadAndIgnored) {
  Program p;
  ASSERT_EQ(p.LoadNew(Fixture("foreign_attributes.SMD")), kOk);
  StrukObject* root = p.stack.stackHead;
  EXPECT_EQ(DescribeShape(root), "ROOT[ANWEISUNG WHILE[ANWEISUNG] ANWEISUNG]");
  const RootFields& rootFields = *root->record.RootPart();
  EXPECT_EQ(rootFields.name, "Fremd");
  EXPECT_EQ(rootFields.nameSize, 2.5);
  StrukObject* statement = root->firstChild;
  EXPECT_EQ(TextString(statement->record.text), "Anweisung");
  EXPECT_EQ(statement->record.textSize, 1.25);
  EXPECT_FALSE(statement->record.textRotated);
  EXPECT_EQ(TextString(statement->below->record.text), "solange");
  EXPECT_EQ(Line(statement->below->below->record.text, 1), "zuletzt");
  EXPECT_EQ(CheckStack(p.stack), "");
}

// A structogram with one CASE (or PARALLEL) of `blocks` columns, then a second structogram.
std::string ManyColumns(const char* kind, int blocks) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  std::string doc = Doc({"PROGRAM Breit", "ATTRIBUTE", "ATTR_END", "PROCEDURE Breit"}) +
                    attributes + Doc({"BEGIN", kind}) + attributes;
  for (int k = 1; k <= blocks; ++k) {
    doc += Doc({"BEGIN"});
    // kind is a C string, and == on it would compare addresses; the string_view compares
    // characters. Only a CASE column has a head line with attributes, which makes its block 6
    // lines longer than one of PARALLEL.
    if (std::string_view(kind) == "CASE") doc += Doc({"XCASE"}) + attributes;
    doc += Doc({"ANWEISUNG", "ATTRIBUTE", "TEXT"}) + Doc({std::to_string(k)}) +
           Doc({"TEXTEND", "ATTR_END", "END"});
  }
  // The first END closes the construct and the second the structogram; the empty line then ends
  // the block, so that "PROCEDURE Danach" starts a new one.
  return doc + Doc({"END", "END", "", "PROCEDURE Danach"}) + attributes + Doc({"BEGIN", "END", ""});
}

TEST(SmdReader, AtMost64ColumnsInACaseOrParallel) {
  for (const char* kind : {"CASE", "PARALLEL"}) {
    SCOPED_TRACE(kind);
    Program full;
    ASSERT_EQ(full.LoadNew(ManyColumns(kind, 64)), kOk);
    EXPECT_EQ(ColumnCountOf(full.stack.stackHead->firstChild), 64);
    EXPECT_EQ(StructogramCount(full.stack), 2);

    Program over;
    // The 65th column stops the reading, and the construct keeps the 64 it already has.
    EXPECT_EQ(over.LoadNew(ManyColumns(kind, 65)), kSmdTooManyColumns);
    StrukObject* construct = over.stack.stackHead->firstChild;
    EXPECT_EQ(ColumnCountOf(construct), 64);
    EXPECT_EQ(construct->record.ColumnsPart()->columnCount, 64);
    EXPECT_EQ(CheckStack(over.stack), "");
    // The structogram after the construct is not read.
    EXPECT_EQ(StructogramCount(over.stack), 1);
    ASSERT_EQ(over.boxes.size(), 1u);
    // 16 lines up to the construct's attributes, then 14 (CASE) or 8 lines per block.
    const int beginLine = 16 + 64 * (std::string_view(kind) == "CASE" ? 14 : 8) + 1;
    EXPECT_EQ(over.boxes[0], "Inhalt der aktuellen Zeile:||Zeile:" + std::to_string(beginLine) +
                                 " - Inhalt:|BEGIN| /     OK");
  }
}

TEST(SmdReader, ConstructWithoutColumnsInTheFileKeepsItsOwn) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  Program p;
  ASSERT_EQ(p.LoadNew(Doc({"PROCEDURE Leer"}) + attributes + Doc({"BEGIN", "CASE"}) + attributes +
                      Doc({"END", "END", ""})),
            kOk);
  // The three columns are the ones a CASE is created with, each a head over a place holder. As the
  // file names none, they are neither replaced nor removed.
  EXPECT_EQ(DescribeShape(p.stack.stackHead->firstChild),
            "CASE[XCASE UNDEFINED|XCASE UNDEFINED|XCASE UNDEFINED]");
  EXPECT_EQ(CheckStack(p.stack), "");
}

TEST(SmdReader, NestingIsBoundedAndWhatIsKeptReadsBack) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  // `levels` loops, the innermost holding `inner`.
  auto nested = [&](int levels, const std::string& inner) {
    std::string doc = Doc({"PROCEDURE Tief"}) + attributes + Doc({"BEGIN"});
    for (int i = 0; i < levels; ++i) doc += Doc({"WHILE"}) + attributes;
    doc += inner;
    for (int i = 0; i < levels; ++i) doc += Doc({"END"});
    return doc + Doc({"END", ""});
  };
  Program deepest;
  // The last depth that is accepted. The first case of the table adds a single loop and must fail,
  // so moving the bound in either direction breaks this test.
  EXPECT_EQ(deepest.LoadNew(nested(kMaxNesting - 1, "")), kOk);
  const std::string statement = Doc({"ANWEISUNG"}) + attributes;
  const std::string branches = Doc({"XIF"}) + attributes + statement + Doc({"EL"}) + Doc({"XIF"}) +
                               attributes + statement + Doc({"END"});
  struct Case {
    const char* name;
    std::string doc;
  } cases[] = {
      {"one loop too many", nested(kMaxNesting, "")},
      {"a loop at the deepest level",
       nested(kMaxNesting - 1, Doc({"REPEAT"}) + attributes + statement + Doc({"END"}))},
      {"an alternative at the deepest level",
       nested(kMaxNesting - 1, Doc({"IF"}) + attributes + branches)},
      {"far too deep", nested(3 * kMaxNesting, statement)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program tooDeep;
    EXPECT_EQ(tooDeep.LoadNew(c.doc), kSmdNestingTooDeep);
    EXPECT_EQ(CheckStack(tooDeep.stack), "");
    // In the last case 3 * kMaxNesting loops are open in the file, yet the error must be told once
    // and not again for each enclosing level.
    EXPECT_EQ(tooDeep.boxes.size(), 1u) << "one box tells of the error";
    // What the reader kept is a program like any other: it is written and reads back the same.
    const std::string kept = tooDeep.Write();
    Program back;
    EXPECT_EQ(back.LoadNew(kept), kOk);
    EXPECT_EQ(back.Write(), kept);
  }
}

TEST(SmdReader, ErrorsOfBrokenFiles) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  struct Case {
    const char* name;
    std::string bytes;
    // LoadNew returns the precise cause, while the last report may be a broader code: an unknown
    // keyword returns kSmdUnknownObject but is shown as kSmdBadStructure.
    ErrorCode code;
    ErrorCode shown;
    // Structograms left in the program afterwards. The file that ends in the global block has none
    // of its own, and still 1 is expected: the program is not left empty.
    int roots;
    // The box with the line where reading stopped comes only for a failure inside a
    // structogram's boxes.
    std::size_t lineBoxes = 1;
  } cases[] = {
      {"unknown box keyword",
       Doc({"PROCEDURE A"}) + attributes + Doc({"BEGIN", "SCHLEIFE"}) + attributes +
           Doc({"END", ""}),
       kSmdUnknownObject, kSmdBadStructure, 1},
      {"no BEGIN after the attributes",
       Doc({"PROCEDURE A"}) + attributes + Doc({"ANWEISUNG", "END", ""}), kSmdNoBegin,
       kSmdBadStructure, 1, 0},
      {"stray line between structograms",
       Doc({"PROCEDURE A"}) + attributes + Doc({"BEGIN", "END", "ANWEISUNG", "PROCEDURE B"}) +
           attributes + Doc({"BEGIN", "END", ""}),
       kSmdBadStructogramLine, kSmdBadStructure, 1, 0},
      {"attribute block without ATTRIBUTE",
       Doc({"PROCEDURE A"}) + attributes +
           Doc({"BEGIN", "ANWEISUNG", "TEXT", "x", "TEXTEND", "ATTR_END", "END", ""}),
       kSmdNoAttributes, kSmdNoAttributes, 1},
      {"file ends in an attribute block",
       Doc({"PROCEDURE A"}) + attributes +
           Doc({"BEGIN", "ANWEISUNG", "ATTRIBUTE", "TEXT", "x", "TEXTEND", "ROTATE"}),
       kSmdEndInAttributes, kSmdEndInAttributes, 1},
      {"file ends in the global block",
       Doc({"PROGRAM P", "ATTRIBUTE", "THCENTER", "TEXTFAKTOR", "0.5", "DOFF"}),
       kSmdEndInAttributes, kSmdEndInAttributes, 1},
      // Between structograms a line of tabulators is an empty line; in a column it is no box.
      {"line of tabulators in a column",
       Doc({"PROCEDURE A"}) + attributes + Doc({"BEGIN", "END", "\t", "PROCEDURE B"}) + attributes +
           Doc({"BEGIN", "\t\t", "END", ""}),
       kSmdUnknownObject, kSmdBadStructure, 2},
      {"line of tabulators for a size",
       Doc({"PROCEDURE A", "ATTRIBUTE", "GROESSE", "\t", " 1.00000000000000E+0000", "ATTR_END",
            "BEGIN", "END", ""}),
       kSmdBadNumber, kSmdBadNumber, 1, 0},
      {"bad number in the global block",
       Doc({"PROGRAM P", "ATTRIBUTE", "RAND OBEN", "zehn", "ATTR_END", "PROCEDURE A"}) +
           attributes + Doc({"BEGIN", "END", ""}),
       kSmdBadNumber, kSmdBadNumber, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    EXPECT_EQ(p.LoadNew(c.bytes), c.code);
    // back() on an empty vector is undefined, so the test stops here if nothing was reported. Only
    // the last report is compared; earlier ones may exist.
    ASSERT_FALSE(p.reported.empty());
    EXPECT_EQ(p.reported.back(), c.shown);
    EXPECT_EQ(p.boxes.size(), c.lineBoxes);
    EXPECT_EQ(StructogramCount(p.stack), c.roots);
    EXPECT_EQ(CheckStack(p.stack), "");
  }
}

TEST(SmdReader, NullCursorShowsItsBox) {
  Program p;
  SmdInput in(Doc({"ANWEISUNG", "x"}));
  // Put together by hand, because LoadNew and Read take the bytes of a file and leave no way to
  // hand in a null cursor.
  SmdReader reader{in, p.ctx, p.stack, p.system, p.printer, p.Hooks()};
  StrukObject* cursor = nullptr;
  bool end = false;
  EXPECT_EQ(ReadObject(reader, cursor, end), kSmdNullCursor);
  // The end flag is set along with the error, so a loop that runs until the end stops as well.
  EXPECT_TRUE(end);
  ASSERT_EQ(p.boxes.size(), 1u);
  EXPECT_EQ(p.boxes[0], "Fehler beim Laden:|Zeiger ist NIL|in Zeile 0 /  ABBRUCH");
  EXPECT_EQ(ReadColumn(reader, nullptr), kSmdNullCursor);
}

TEST(SmdReader, GlobalAttributesSetTheSettings) {
  Program p;
  // Starting values that the load must change. Vertical centring goes from on to off although the
  // block has no line for it, so leaving this switch out turns it off. The fit mode goes from 3 to
  // 2 through FRAGE.
  p.system.centreVertically = true;
  p.system.printImageOff = false;
  p.printer.fitMode = 3;
  ASSERT_EQ(p.LoadNew(Doc({"PROGRAM Einstellungen",
                           "ATTRIBUTE",
                           "THCENTER",
                           "DOFF",
                           "TEXTFAKTOR",
                           "0.5",
                           "CHAR_FILE",
                           "SERIF.CHR",
                           "AUSDRUCKSVERGR\x99\xE1"
                           "ERUNG",
                           " 2.00000000000000E+0000",
                           "ANPASSUNG",
                           "FRAGE",
                           "LINIENDICKE",
                           "3",
                           "RAND LINKS",
                           "1",
                           "RAND RECHTS",
                           "2",
                           "RAND OBEN",
                           "3",
                           "RAND UNTEN",
                           "4",
                           "NEUE SEITE",
                           "TRUE",
                           "ABSTAND",
                           "6.5",
                           "ATTR_END",
                           ""})),
            kOk);
  EXPECT_EQ(test::DescribeStored(p.system, p.printer),
            "thcenter=1 tvcenter=0 thick=1 objectAligned=0 preview=0 font=SERIF.CHR fit=2 "
            "newPage=1 factor=0.5 enlargement=2 lines=3 left=1 right=2 top=3 bottom=4 "
            "distance=6.5");
  EXPECT_EQ(p.fontLoads, (std::vector<std::string>{"SERIF.CHR"}));
  // A word that names no fit mode leaves it as it was.
  ASSERT_EQ(p.LoadNew(Doc({"PROGRAM E", "ATTRIBUTE", "ANPASSUNG", "MANCHMAL", "NEUE SEITE", "JA",
                           "ATTR_END", ""})),
            kOk);
  EXPECT_EQ(p.printer.fitMode, 2);
  // Unlike the fit mode, this switch does not keep its value: it was on after the first load, and
  // JA, which is not TRUE, leaves it off.
  EXPECT_FALSE(p.printer.onePerPage);
}

TEST(SmdReader, MissingFontFallsBackToThePreviousOne) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  const std::string file = Doc({"PROGRAM F", "ATTRIBUTE", "CHAR_FILE", "WEG.CHR", "TEXTFAKTOR",
                                "0.7", "ATTR_END", "PROCEDURE A"}) +
                           attributes + Doc({"BEGIN", "END", ""});
  Program p;
  p.missingFonts = {"WEG.CHR"};
  EXPECT_EQ(p.LoadNew(file), kOk);
  // The file's font is tried first, the previous one only after that fails. The settings must then
  // name the font that was loaded, not the one the file asked for.
  EXPECT_EQ(p.fontLoads, (std::vector<std::string>{"WEG.CHR", "SANS.CHR"}));
  EXPECT_EQ(p.system.fontName, "SANS.CHR");
  // TEXTFAKTOR stands behind CHAR_FILE, so 0.7 proves that the block was read on after the font
  // failed.
  EXPECT_EQ(p.system.globalTextFactor, 0.7);
  EXPECT_TRUE(p.reported.empty());

  // When the previous font cannot be loaded either, that is reported, and the program is still
  // read.
  Program none;
  none.missingFonts = {"WEG.CHR", "SANS.CHR"};
  // The font's error code comes back although reading went on to the end, so a result other than
  // kOk does not by itself mean a half-read program.
  EXPECT_EQ(none.LoadNew(file), 2002);
  EXPECT_EQ(none.reported, (std::vector<ErrorCode>{2002}));
  EXPECT_EQ(none.system.globalTextFactor, 0.7);
  EXPECT_EQ(none.stack.stackHead->record.RootPart()->name, "A");
}

TEST(SmdReader, HeaderIsRecognisedAtTheStartOfTheLineOnly) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  Program p;
  // HAUPTPROGRAMM contains the word PROGRAM. If the header were searched for anywhere in a line,
  // this PROCEDURE line would be taken for it and programName would not stay empty. The two empty
  // lines in front are passed over.
  ASSERT_EQ(
      p.LoadNew(Doc({"", "", "PROCEDURE HAUPTPROGRAMM"}) + attributes + Doc({"BEGIN", "END", ""})),
      kOk);
  EXPECT_EQ(p.stack.stackHead->record.RootPart()->name, "HAUPTPROGRAMM");
  EXPECT_EQ(p.stack.programName, "");
}

TEST(SmdReader, ProgramAndBoxNamesAreCutTo32Characters) {
  const std::string attributes = Doc({"ATTRIBUTE", "TEXT", "*", "TEXTEND", "ATTR_END"});
  // 40 characters against a limit of 32: the last 8 are dropped without an error in all three
  // places, the program, the structogram and the EXIT.
  const std::string longName(40, 'n');
  Program p;
  ASSERT_EQ(p.LoadNew(Doc({"PROGRAM " + longName, "PROCEDURE " + longName}) + attributes +
                      Doc({"BEGIN", "EXIT " + longName}) + attributes + Doc({"END", ""})),
            kOk);
  EXPECT_EQ(p.stack.programName, std::string(32, 'n'));
  EXPECT_EQ(p.stack.stackHead->record.RootPart()->name, std::string(32, 'n'));
  EXPECT_EQ(p.stack.stackHead->firstChild->record.CallPart()->name, std::string(32, 'n'));
}

// Every prefix of a file, cut at any line: whatever was read is a valid program, and every
// structogram completely inside the prefix is read completely.
TEST(SmdReader, TruncatedFilesLeaveValidPrograms) {
  const std::string bytes = Example("SORTIER.SMD");
  Program whole;
  ASSERT_EQ(whole.LoadNew(bytes), kOk);
  // The first prefix is empty. Later cuts fall on a line feed, which the prefix leaves out, so
  // with CR LF line ends it stops after a lone CR.
  for (std::size_t cut = 0; cut <= bytes.size(); cut = bytes.find('\n', cut + 1)) {
    if (cut == std::string::npos) cut = bytes.size();
    const std::string prefix = bytes.substr(0, cut);
    Program p;
    p.LoadNew(prefix);
    ASSERT_EQ(CheckStack(p.stack), "") << "cut at " << cut;
    // A structogram's block ends with "END" and an empty line; those before the cut are whole.
    int complete = 0;
    // The CR LF in front makes END a whole line, and the empty line behind it tells the end of a
    // structogram from the END of a loop or branch inside one.
    for (std::size_t at = prefix.find("\r\nEND\r\n\r\n"); at != std::string::npos;
         at = prefix.find("\r\nEND\r\n\r\n", at + 1)) {
      ++complete;
    }
    for (int k = 0; k < complete; ++k) {
      // Compared with the same structogram of the uncut file: an error further down must not reach
      // back into what was already finished.
      ASSERT_EQ(test::DescribeStored(Root(p, k)), test::DescribeStored(Root(whole, k)))
          << "cut at " << cut;
    }
    if (cut == bytes.size()) break;
  }
}

// Damaged bytes anywhere: the reader ends, the program is valid, and what it wrote reads back
// without error to the same file.
TEST(SmdReader, DamagedFilesLeaveValidPrograms) {
  const std::string bytes = Example("MENUE.SMD");
  // A fixed start gives the same sequence of numbers on each run, so a round named in a failure
  // can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 32 bits, which this kind of generator relies on. Its lowest
    // bits repeat after short periods, so the shift drops eight of them.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    std::string damaged = bytes;
    // One to four edits a round. Besides single bytes, pieces of 1 to 40 bytes are cut out, or up
    // to 59 bytes are copied in from elsewhere in the file, which can put whole keywords where
    // they do not belong.
    for (int edits = 1 + next() % 4; edits > 0; --edits) {
      const std::size_t at = next() % damaged.size();
      switch (next() % 3) {
        case 0:
          damaged[at] = static_cast<char>(next());
          break;
        case 1:
          damaged.erase(at, 1 + next() % 40);
          break;
        default:
          damaged.insert(at, damaged.substr(next() % damaged.size(), next() % 60));
          break;
      }
      // The next edit takes a remainder by damaged.size(), which would divide by zero on an empty
      // string.
      if (damaged.empty()) damaged.push_back('X');
    }
    Program p;
    // The code is not looked at, since an edit may hit a plain text as well as a keyword. The
    // strict demand comes below: the file written from what was kept loads with kOk.
    p.LoadNew(damaged);
    ASSERT_EQ(CheckStack(p.stack), "") << "round " << round;
    const std::string written = p.Write();
    Program again;
    ASSERT_EQ(again.LoadNew(written), kOk) << "round " << round;
    ASSERT_EQ(again.Write(), written) << "round " << round;
  }
}

TEST(SmdReader, ShortOfMemoryAnywhereLeavesAValidProgramAndNoLeak) {
  const std::string bytes = Example("GGT.SMD");
  std::uint64_t requests = 0;
  {
    Program p;
    // Counting starts after the Program is built, so it covers the load alone. The runs below
    // reset at the same point and thus number their requests alike.
    p.heap.ResetRequests();
    ASSERT_EQ(p.LoadNew(bytes), kOk);
    requests = p.heap.Requests();
  }
  // Were the counter not working, requests would be 0 and the loop below would pass without a
  // single run.
  ASSERT_GT(requests, 50u);
  std::set<ErrorCode> codes;
  for (std::uint64_t n = 1; n <= requests; ++n) {
    Program p;
    const std::size_t before = p.heap.LiveBlocks();
    p.heap.ResetRequests();
    // Each run fails at another request, from the first to the last one that an undisturbed load
    // makes, so every allocation of the load gets its turn.
    p.heap.FailRequest(n);
    const ErrorCode code = p.LoadNew(bytes);
    ASSERT_EQ(CheckStack(p.stack), "") << "request " << n;
    codes.insert(code);
    // The division accepts 1400 to 1499, such as the 1421 asked for below. kOk is allowed too, so
    // a failed request need not end in an error code.
    EXPECT_TRUE(code == kOk || code == kSmdTextNotStored || code / 100 == 14)
        << "request " << n << " gave " << code;
    // Deleting the program gives back everything the reading took.
    DeleteAllButFirst(p.ctx, p.stack);
    DeleteStructogram(p.ctx, p.stack, p.stack.stackHead);
    EXPECT_EQ(p.heap.LiveBlocks(), before) << "request " << n;
  }
  // Both a text and a box that could not be made were met.
  EXPECT_TRUE(codes.count(kSmdTextNotStored) == 1 && codes.count(1421) == 1);
}

}  // namespace
}  // namespace zelm
