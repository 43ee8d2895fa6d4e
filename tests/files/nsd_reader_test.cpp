// Reading Structorizer diagrams: the text lists and headers, every element kind of a diagram
// written by hand, writing it back to the same element tree, what is dropped, and files that
// are damaged or hostile.
#include "files/nsd_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/nsd_error.h"
#include "files/nsd_text.h"
#include "files/nsd_writer.h"
#include "model/object_record.h"
#include "model/tree_3d.h"
#include "model/tree_check.h"
#include "nsd_test_support.h"

namespace zelm {
namespace {

using test::DescribeHeld;
using test::DescribeXml;
using test::NsdFixture;
using test::Program;
using test::ReadDiagram;

using Lines = std::vector<std::string>;

// Pins how lenient the parser is: a doubled quote stands for one quote, blanks after a comma are
// skipped, a trailing comma adds an empty line, text after a closing quote joins its entry, and a
// missing closing quote is accepted. A value without quotes is one line, and a line break inside
// quotes splits the entry in two.
TEST(NsdText, LinesAreParsedFromQuotedLists) {
  const struct {
    std::string_view value;
    Lines lines;
  } cases[] = {
      {"", {}},
      {R"("")", {""}},
      {R"("a := 1","say ""hi""")", {"a := 1", R"(say "hi")"}},
      {R"("a", "b")", {"a", "b"}},
      {R"("a",)", {"a", ""}},
      {"plain text", {"plain text"}},
      {R"("unterminated)", {"unterminated"}},
      {R"("a"x,"b")", {"ax", "b"}},
      {"\"zwei\nZeilen\"", {"zwei", "Zeilen"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNsdLines(c.value), c.lines) << c.value;
}

TEST(NsdText, FormattedListsReadBack) {
  // The lists hold what could confuse the format: quotes, an empty entry in the middle, and the
  // separator itself, alone and between quotes.
  for (const Lines& lines : {Lines{"a"}, Lines{"say \"hi\"", "", "\"\""}, Lines{",", "\",\""}}) {
    EXPECT_EQ(ParseNsdLines(FormatNsdLines(lines)), lines);
  }
  // A single empty line is written as the empty value, which reads back as no lines at all; that
  // is why Lines{""} is not among the lists above.
  EXPECT_EQ(FormatNsdLines({""}), "");
}

// The first "(" ends the name, which is trimmed. A ")" is taken off only as the very last
// character of the last line: "f(g(x))" gives "g(x)", while "sqr(x: real): real" and "  y) " with
// its trailing blank keep theirs. "init()" has one empty argument line, "Euklid" has no arguments,
// and hasArguments tells the two apart.
TEST(NsdText, SignaturesSplitAtTheParenthesis) {
  const struct {
    Lines lines;
    std::string name;
    bool hasArguments;
    Lines arguments;
  } cases[] = {
      {{"sort(a: array; n: int)"}, "sort", true, {"a: array; n: int"}},
      {{"Euklid"}, "Euklid", false, {}},
      {{" f (x,", "  y) "}, "f", true, {"x,", "  y) "}},
      {{"sqr(x: real): real"}, "sqr", true, {"x: real): real"}},
      {{"f(g(x))"}, "f", true, {"g(x)"}},
      {{"init()"}, "init", true, {""}},
  };
  for (const auto& c : cases) {
    const NsdSignature s = ParseNsdSignature(c.lines);
    EXPECT_EQ(s.name, c.name) << c.lines[0];
    EXPECT_EQ(s.hasArguments, c.hasArguments) << c.lines[0];
    EXPECT_EQ(s.arguments, c.arguments) << c.lines[0];
  }
}

// Arguments that themselves contain or end in ")" are the hard cases, because the parser removes a
// final one. Written as "f(a)", the argument "a)" would come back as "a", so the writer has to
// close the list in a way that the parser undoes exactly.
TEST(NsdText, SignaturesReadBackForAnyArguments) {
  for (const Lines& arguments : {Lines{""}, Lines{"a, b"}, Lines{"x: real): real"}, Lines{"a)"},
                                 Lines{"(("}, Lines{"x", ")"}, Lines{"p) "}, Lines{"g(x)"}}) {
    const Lines written = FormatNsdSignature("f", &arguments);
    const NsdSignature read = ParseNsdSignature(written);
    EXPECT_EQ(read.name, "f");
    EXPECT_EQ(read.arguments, arguments) << written.back();
  }
  // Here the text already closes the parenthesis before the result type, so no further ")" may be
  // added at the end.
  const Lines resultType{"x: real): real"};
  EXPECT_EQ(FormatNsdSignature("sqr", &resultType), Lines{"sqr(x: real): real"});
}

TEST(NsdReader, EveryElementKindMapsOntoItsBox) {
  Program p;
  NsdDropped dropped;
  const NsdReadResult read = ReadDiagram(p, NsdFixture("every_kind.nsd"), dropped);
  ASSERT_EQ(read.error, kOk);
  ASSERT_NE(read.root, nullptr);
  EXPECT_TRUE(read.mainProgram);
  // The diagram uses only what a structogram can hold, so a counter above zero means that the
  // reader lost something.
  EXPECT_FALSE(dropped.Any()) << DroppedMessage(dropped);
  EXPECT_EQ(read.calls, (Lines{"sort", "init"}));
  EXPECT_EQ(CheckStack(p.stack), "");
  // Branches without content show up as UNDEFINED, the place holder box, and are not left without
  // a box.
  EXPECT_EQ(DescribeHeld(read.root),
            "ROOT Alles params<PARAMETER> <Jede Art von Element>\n"
            " |\n"
            "  ANWEISUNG <a <- 1\nsay \"hi\">\n"
            "  ANWEISUNG <gedreht> rot\n"
            "  IF <a > 0 && b>\n"
            "   |\n"
            "    XIF\n"
            "    ANWEISUNG <positiv>\n"
            "   |\n"
            "    XIF\n"
            "    UNDEFINED\n"
            "  CASE <wahl>\n"
            "   |\n"
            "    XCASE <1>\n"
            "    ANWEISUNG <eins>\n"
            "   |\n"
            "    XCASE <2, 3>\n"
            "    UNDEFINED\n"
            "   |\n"
            "    XCASE <sonst>\n"
            "    EXIT name=leave <>\n"
            "  FOR <for i <- 1 to 10>\n"
            "   |\n"
            "    PROCEDURE name=sort <a, i>\n"
            "  WHILE <i < 10>\n"
            "   |\n"
            "    ANWEISUNG <i <- i + 1>\n"
            "  REPEAT <i = 0>\n"
            "   |\n"
            "    ANWEISUNG <i <- i - 1>\n"
            "  WHILE <endlos>\n"
            "   |\n"
            "    EXIT name=return x <>\n"
            "  PROCEDURE name=init <>\n"
            "  EXIT name= <>\n"
            "  PARALLEL <>\n"
            "   |\n"
            "    ANWEISUNG <links>\n"
            "   |\n"
            "    UNDEFINED\n"
            "   |\n"
            "    ANWEISUNG <rechts>\n");
  // Three steps below the first box stands the CASE; the count kept in its record has to match the
  // three XCASE columns described above.
  EXPECT_EQ(read.root->firstChild->below->below->below->record.ColumnsPart()->columnCount, 3);
}

TEST(NsdReader, WritingBackGivesTheSameElementTree) {
  const std::string original = NsdFixture("every_kind.nsd");
  Program p;
  NsdDropped dropped;
  const NsdReadResult read = ReadDiagram(p, original, dropped);
  ASSERT_EQ(read.error, kOk);
  const std::string written = WriteNsd(read.root, read.mainProgram, p.defaults);
  // The element trees are compared and not the bytes, so the writer is free in its layout; the two
  // checks below pin the parts of the text that do matter.
  EXPECT_EQ(DescribeXml(written), DescribeXml(original));
  EXPECT_NE(written.find("xmlns:nsd=\"https://structorizer.fisch.lu\""), std::string::npos);
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
}

// The first entry of the text is the CASE's own, the others label the branches in order, so
// "x","1","%" names two branches. Only a last branch that is both labelled "%" and empty is
// dropped, leaving 1 column; with a box in it, or with the label "sonst", both stay.
TEST(NsdReader, APercentLabelDropsOnlyAnEmptyDefaultColumn) {
  const struct {
    std::string labels;
    std::string lastBranch;
    int columns;
  } cases[] = {
      {R"("x","1","%")", "", 1},
      {R"("x","1","%")", R"(<instruction text='"y"'/>)", 2},
      {R"("x","1","sonst")", "", 2},
  };
  for (const auto& c : cases) {
    const std::string doc = "<root text='\"P\"' type='program'><children><case text='" + c.labels +
                            "'><qCase/><qCase>" + c.lastBranch +
                            "</qCase></case></children></root>";
    Program p;
    NsdDropped dropped;
    const NsdReadResult read = ReadDiagram(p, doc, dropped);
    ASSERT_EQ(read.error, kOk) << doc;
    const StrukObject* box = read.root->firstChild;
    ASSERT_EQ(box->kind(), ObjectKind::kCase);
    EXPECT_EQ(ColumnCountOf(box), c.columns) << doc;
    // The record keeps its own count, which has to go down together with the dropped column.
    EXPECT_EQ(box->record.ColumnsPart()->columnCount, c.columns) << doc;
    EXPECT_EQ(CheckStack(p.stack), "") << doc;
  }
}

// Empty for a diagram: one place holder, or several UNDEFINEDs one below the other.
TEST(NsdReader, AnEmptyBranchNamedPercentIsWrittenSoThatItStays) {
  for (const int undefinedBoxes : {1, 3}) {
    SCOPED_TRACE(undefinedBoxes);
    Program p;
    NsdDropped dropped;
    const std::string doc =
        "<root text='\"P\"' type='program'><children><case text='\"x\",\"1\",\"%\"'><qCase/>"
        "<qCase><instruction text='\"y\"'/></qCase></case></children></root>";
    const NsdReadResult read = ReadDiagram(p, doc, dropped);
    ASSERT_EQ(read.error, kOk);
    StrukObject* box = read.root->firstChild;
    // Deleting the only box of the last branch leaves a place holder there, which the loop below
    // uses as its starting point.
    ASSERT_EQ(DeleteObject(p.ctx, false, LastColumn(box)->below), kOk);
    // Taken before more boxes are added, because three UNDEFINEDs are expected to come back as the
    // single place holder.
    const std::string before = DescribeHeld(read.root);
    // Starts at 1 since the place holder counts as the first: for 3, two more are linked.
    for (int k = 1; k < undefinedBoxes; ++k) {
      ErrorCode code = kOk;
      ObjectPtr more = CreateObject(p.ctx, ObjectKind::kUndefined, code);
      ASSERT_EQ(LinkBelow(std::move(more), LastColumn(box)->below), kOk);
    }
    ASSERT_EQ(CheckStack(p.stack), "");

    Program back;
    const NsdReadResult again = ReadDiagram(back, WriteNsd(read.root, true, p.defaults), dropped);
    ASSERT_EQ(again.error, kOk);
    EXPECT_EQ(DescribeHeld(again.root), before);
    // Read as plain input, an empty "%" branch would be dropped and leave 1 column, so the writer
    // has to mark it in a way that keeps both.
    EXPECT_EQ(ColumnCountOf(again.root->firstChild), 2);
  }
}

TEST(NsdReader, WhatAStructogramCannotHoldIsCountedAndNamed) {
  Program p;
  NsdDropped dropped;
  const NsdReadResult read = ReadDiagram(p, NsdFixture("dropped.nsd"), dropped);
  ASSERT_EQ(read.error, kOk);
  EXPECT_FALSE(read.mainProgram);
  EXPECT_EQ(dropped.comments, 2);
  EXPECT_EQ(dropped.colours, 2);
  EXPECT_EQ(dropped.disabled, 1);
  EXPECT_EQ(dropped.tries, 1);
  // The two characters without a counterpart are the "?" in "x ? 2" and "Fehler ?" below.
  EXPECT_EQ(dropped.foreignCharacters, 2);
  EXPECT_EQ(dropped.cutLines, 0);
  // The "|" separates the lines of the message, and cutLines, being 0, is not mentioned. The
  // literals are split after an escape because a hex escape takes in every hex digit that follows:
  // "\x81b" would be read as one character.
  EXPECT_EQ(DroppedMessage(dropped),
            "Nicht \x81"
            "bernommen:|Kommentare: 2, Farben: 2|Deaktivierungen: 1|"
            "try-Bl\x94"
            "cke aufgel\x94st: 1|Zeichen als \"?\": 2");
  // The try's sequences one after the other, each headed by its part.
  EXPECT_EQ(DescribeHeld(read.root),
            "ROOT teile params<a: int; b: int> <>\n"
            " |\n"
            "  ANWEISUNG <x \x1B a \xF6 b>\n"
            "  ANWEISUNG <try>\n"
            "  ANWEISUNG <r \x1B x ? 2>\n"
            "  ANWEISUNG <catch e>\n"
            "  ANWEISUNG <Gr\x94\xE1"
            "e: Fehler ?>\n"
            "  ANWEISUNG <finally>\n");
}

TEST(NsdReader, LongLinesNamesAndColumnsAreCutAndCounted) {
  std::string branches;
  // Three branches beyond the limit, so exactly three are to be counted as dropped.
  for (int k = 0; k < kMaxColumns + 3; ++k) branches += "<qPara/>";
  const std::string doc = "<root text='\"" + std::string(40, 'N') +
                          "\"' type='sub'><children><instruction text='\"" + std::string(300, 'x') +
                          "\"'/><parallel>" + branches + "</parallel></children></root>";
  Program p;
  NsdDropped dropped;
  const NsdReadResult read = ReadDiagram(p, doc, dropped);
  ASSERT_EQ(read.error, kOk);
  // The name goes from 40 characters to 32 and the instruction from 300 to 254; both cuts add to
  // the same counter, hence the 2 in cutLines.
  EXPECT_EQ(read.root->record.Name()->size(), 32u);
  EXPECT_EQ(GetLine(read.root->firstChild->record.text, 1), std::string(254, 'x'));
  EXPECT_EQ(dropped.cutLines, 2);
  EXPECT_EQ(dropped.columns, 3);
  EXPECT_EQ(ColumnCountOf(read.root->firstChild->below), kMaxColumns);
  EXPECT_EQ(CheckStack(p.stack), "");
}

TEST(NsdReader, DamagedAndHostileFilesAreRefusedSafely) {
  // Fully expanded, &c; would be 10 * 10 * 10 = 1000 characters. The expected name "&c;" shows
  // that the reference stays as plain text; in the next document "&x;" shows the same for an
  // entity that points to a file.
  const std::string bomb =
      "<?xml version='1.0'?><!DOCTYPE root [<!ENTITY a 'aaaaaaaaaa'>"
      "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]>"
      "<root text='\"&c;\"'><children/></root>";
  const std::string external =
      "<?xml version='1.0'?><!DOCTYPE root [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
      "<root text='\"&x;\"'><children/></root>";
  const struct {
    std::string bytes;
    ErrorCode error;
    std::string name;  // the structogram's name when one is made
  } cases[] = {
      {"", kNsdBadXml, ""},
      {"<root><children>", kNsdBadXml, ""},
      {std::string("\xFF\xFE\x00<", 4), kNsdBadXml, ""},
      {"<diagram/>", kNsdNoDiagram, ""},
      {bomb, kOk, "&c;"},
      {external, kOk, "&x;"},
  };
  // A root is made exactly when there is no error, and the stack has to stay consistent even after
  // a refusal.
  for (const auto& c : cases) {
    Program p;
    NsdDropped dropped;
    const NsdReadResult read = ReadDiagram(p, c.bytes, dropped);
    EXPECT_EQ(read.error, c.error) << c.bytes;
    EXPECT_EQ(read.root == nullptr, c.error != kOk) << c.bytes;
    if (read.root != nullptr) {
      EXPECT_EQ(read.root->record.Name()->view(), c.name);
    }
    EXPECT_EQ(CheckStack(p.stack), "");
  }
}

TEST(NsdReader, NestingDeeperThanTheLimitIsRefusedKeepingWhatWasRead) {
  const int depth = kNsdMaxNesting + 50;
  std::string doc = "<root text='\"tief\"'><children>";
  for (int k = 0; k < depth; ++k) doc += "<while text='\"w\"'><qWhile>";
  // The loops are closed properly, so the document is well formed and depth alone can be the
  // reason for the error.
  for (int k = 0; k < depth; ++k) doc += "</qWhile></while>";
  doc += "</children></root>";
  Program p;
  NsdDropped dropped;
  const NsdReadResult read = ReadDiagram(p, doc, dropped);
  EXPECT_EQ(read.error, kNsdTooDeep);
  // Unlike the refusals above, this error comes with a root: the levels read up to the limit stay
  // in the program.
  ASSERT_NE(read.root, nullptr);
  EXPECT_EQ(CheckStack(p.stack), "");
  int levels = 0;
  // Follows the first child from loop to loop and stops at the first box of another kind, so
  // levels counts the nested WHILEs that were kept: the limit itself, with the 50 beyond it gone.
  for (const StrukObject* box = read.root->firstChild; box->kind() == ObjectKind::kWhile;
       box = box->firstChild) {
    ++levels;
  }
  EXPECT_EQ(levels, kNsdMaxNesting);
}

}  // namespace
}  // namespace zelm
