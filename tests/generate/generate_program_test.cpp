// Translating whole structograms: columns, branches, labels, the stack, the scopes, and reading
// language definitions.
#include <gtest/gtest.h>

#include <string>

#include "../files/smd_test_support.h"
#include "generate/generate_error.h"
#include "generate/language_definition.h"
#include "generate/source_generator.h"
#include "smd_builder.h"

namespace zelm {
namespace {

using namespace test::smd;

// A small definition whose output shows the structure: every kind in brackets.
LanguageDefinition Brackets() {
  // In the loop and root templates \> stands before \N, so the new line already starts one step
  // further in. \< after the column takes that step back.
  LanguageDefinition d;
  d.outputMask = "*.TXT";
  d.programFrame = "frame \\$\\N";
  d.rootTemplate = "root \\$\\>\\N\\@\\<end\\N";
  d.undefinedTemplate = "undef\\N";
  d.statementTemplate = "\\#\\N";
  // The column leaves a line holding just its indentation. \< shortens it and \N ends it, which
  // gives the lines of bare blanks in the expected text.
  d.whileTemplate = "while \\#\\>\\N\\@\\<\\N";
  d.repeatTemplate = "repeat\\>\\N\\@\\<until \\#\\N";
  d.forTemplate = "for \\+\\>\\N\\@\\<\\N";
  // The first \@ takes the yes column and the second the no column. Using \0 and \1 reserves two
  // labels per IF, so a nested IF starts two higher.
  d.ifTemplate = "if \\# \\0 \\1\\>\\N\\@\\<else\\>\\N\\@\\<\\N";
  d.caseHead = "case \\# \\0\\>\\N";
  // \9 makes a CASE reserve ten labels. With base 4 the head writes L0004, the tail L0013, and the
  // following IF starts at L0014.
  d.caseTail = "\\<esac \\9\\N";
  d.ifBranchTemplate = "(\\#)\\N";
  // A branch counts from the base of its CASE, not from one of its own: both branches in the test
  // write L0005. \% brings in the column of the branch.
  d.caseBranch = "\\#: \\1\\>\\N\\%\\<";
  d.callTemplate = "call \\$(\\P)\\N";
  d.exitTemplate = "exit \\$\\N";
  d.parallelHead = "par\\>\\N";
  d.parallelTail = "\\<rap\\N";
  d.parallelBranch = "branch \\#\\>\\N\\%\\<";
  return d;
}

struct Generated {
  ErrorCode code = kOk;
  std::string text;
};

Generated Generate(test::Program& program, const LanguageDefinition& d,
                   const GenerateScope& scope = {}) {
  // Indentation is done with two blanks per level, and without a sink the whole text stays in
  // Pending().
  SourceOutput out(nullptr, true, 2);
  Generated g;
  g.code = GenerateProgram(d, program.stack, scope, out, {});
  // Read even when the generation failed, so a test can see what was written before the error.
  g.text = out.Pending();
  return g;
}

void Load(test::Program& program, const std::string& file) {
  // ASSERT leaves only this helper; the calling test goes on after a failed load.
  ASSERT_EQ(program.LoadNew(file), kOk);
  SetActive(program.stack, program.stack.stackHead);
}

GenerateScope ActiveOnly() {
  GenerateScope scope;
  scope.all = false;
  return scope;
}

TEST(GenerateProgram, EveryKindWithItsColumnsBranchesAndLabels) {
  test::Program p;
  Load(p, File("Prog",
               {Root("Haupt", {"*"}, {},
                     {S({"a"}), If({"c1"}, {If({"c2"}, {S({"x"})}, {U()}), Exit("Haupt")}, {U()}),
                      While({"w"}, {Repeat({"r"}, {For({"i"}, {"*"}, {Call("P", {"*"}, {"1"})})})}),
                      Case({"k"}, {{{"1"}, {S({"eins"})}}, {{"2"}, {S({"zwei"}), S({"drei"})}}}),
                      If({"c3"}, {U()}, {U()})})}));
  const Generated g = Generate(p, Brackets());
  EXPECT_EQ(g.code, kOk);
  EXPECT_EQ(g.text,
            "frame Prog\n"
            "root Haupt\n"
            "  a\n"
            "  if c1 L0000 L0001\n"
            "    (ja)\n"
            "    if c2 L0002 L0003\n"
            "      (ja)\n"
            "      x\n"
            "    else\n"
            "      (nein)\n"
            "      undef\n"
            "    \n"
            "    exit Haupt\n"
            "  else\n"
            "    (nein)\n"
            "    undef\n"
            "  \n"
            "  while w\n"
            "    repeat\n"
            "      for i\n"
            "        call P(1)\n"
            "      \n"
            "    until r\n"
            "  \n"
            "  case k L0004\n"
            "    1: L0005\n"
            "      eins\n"
            "    2: L0005\n"
            "      zwei\n"
            "      drei\n"
            "  esac L0013\n"
            "  if c3 L0014 L0015\n"
            "    (ja)\n"
            "    undef\n"
            "  else\n"
            "    (nein)\n"
            "    undef\n"
            "  \n"
            "end\n");
}

TEST(GenerateProgram, AParallelBranchTranslatesItsWholeColumn) {
  test::Program p;
  // A parallel branch has no text of its own in the file. \# gives the text of its first box,
  // which is why "a" appears behind "branch" and again in the column.
  Load(p, File("Prog", {Root("Haupt", {"*"}, {}, {Parallel({{S({"a"}), S({"b"})}, {S({"c"})}})})}));
  const Generated g = Generate(p, Brackets());
  EXPECT_EQ(g.text,
            "frame Prog\nroot Haupt\n  par\n    branch a\n      a\n      b\n    branch c\n"
            "      c\n  rap\nend\n");
}

TEST(GenerateProgram, ScopesAndMarks) {
  test::Program p;
  Load(p, File("Prog", {Root("Eins", {"*"}, {}, {S({"1"})}), Root("Zwei", {"*"}, {}, {S({"2"})}),
                        Root("Drei", {"*"}, {}, {S({"3"})})}));
  LanguageDefinition d = Brackets();
  // No \N is needed here: the statement template ends the line, as in "Eins 1".
  d.rootTemplate = "\\$ \\@";
  // With the default scope the active structogram makes no difference, and all three are
  // translated in stack order.
  SetActive(p.stack, StructogramAt(p.stack, 1));
  EXPECT_EQ(Generate(p, d).text, "frame Prog\nEins 1\nZwei 2\nDrei 3\n");
  EXPECT_EQ(Generate(p, d, ActiveOnly()).text, "Zwei 2\n") << "the frame belongs to Alles";

  GenerateScope marked;
  marked.onlyMarked = true;
  EXPECT_EQ(Generate(p, d, marked).text, "frame Prog\n") << "nothing marked";
  // This mark also serves the next check, where the callback decides instead: "Drei" is left out
  // although it is marked, and the other two are written without a mark.
  StructogramAt(p.stack, 2)->record.RootPart()->marked = true;
  EXPECT_EQ(Generate(p, d, marked).text, "frame Prog\nDrei 3\n");
  marked.isMarked = [](const StrukObject& root) { return root.record.Name()->view() != "Drei"; };
  EXPECT_EQ(Generate(p, d, marked).text, "frame Prog\nEins 1\nZwei 2\n");

  // Zwei is the only one started by the scope, but its \% brings in Drei, and the \% of Drei finds
  // nothing after it.
  d.rootTemplate = "[\\$ \\%]\\N";
  EXPECT_EQ(Generate(p, d, ActiveOnly()).text, "[Zwei [Drei ]\n]\n")
      << "in a structogram, \\% translates those that follow it";
}

TEST(GenerateProgram, TheFirstErrorStopsTheGeneration) {
  test::Program p;
  Load(p, File("Prog", {Root("Haupt", {"*"}, {}, {S({"a"}), S({"b"})})}));
  StrukObject* second = p.stack.stackHead->firstChild->below;
  LanguageDefinition d = Brackets();
  // The real kind is kept and put back before the checks, because the same box is translated again
  // below.
  const ObjectKind kind = second->record.kind;
  second->record.kind = static_cast<ObjectKind>(42);
  Generated g = Generate(p, d);
  second->record.kind = kind;
  EXPECT_EQ(g.code, kGenInvalidKind);
  // The box before the bad one is complete, but neither the second box nor the "end" of the root
  // template follows.
  EXPECT_EQ(g.text, "frame Prog\nroot Haupt\n  a\n");

  // The error arises in a box template inside the column of the root and still has to reach the
  // caller unchanged.
  d.statementTemplate = "\\I";
  EXPECT_EQ(Generate(p, d).code, kGenIncludeWithoutName);
}

TEST(LanguageDefinition, ValuesCommentsAndTheRepeatFlag) {
  std::string lines;
  // Each value follows a line starting with a semicolon. Those lines do not count, so this gives
  // exactly 18 values.
  for (int i = 1; i <= 18; ++i)
    lines += "; value " + std::to_string(i) + "\r\nv" + std::to_string(i) + "\r\n";
  LanguageDefinition d;
  EXPECT_TRUE(ParseLanguageDefinition(lines, d));
  EXPECT_EQ(d.outputMask, "v1");
  EXPECT_EQ(d.programFrame, "v2");
  EXPECT_EQ(d.parallelBranch, "v18");
  EXPECT_FALSE(d.repeatPrefix) << "a missing 19th value switches the repetition off";

  EXPECT_TRUE(ParseLanguageDefinition(lines + ";\nja\n", d));
  EXPECT_TRUE(d.repeatPrefix);
  // The flag is still true from the parse before, so this also shows that a new parse resets it.
  // The word has to match as a whole; beginning with "ja" is not enough.
  EXPECT_TRUE(ParseLanguageDefinition(lines + "JAWOHL\n", d));
  EXPECT_FALSE(d.repeatPrefix);

  // Cuts off the last comment together with its value.
  std::string seventeen = lines.substr(0, lines.rfind("; value 18"));
  EXPECT_FALSE(ParseLanguageDefinition(seventeen, d)) << "17 values";
  // The empty line counts as a value and is refused, although more than enough filled ones follow.
  EXPECT_FALSE(ParseLanguageDefinition("*.LONGER\n\nv3\n" + lines, d)) << "an empty value";
  EXPECT_TRUE(ParseLanguageDefinition("*.LONGER\n" + lines.substr(lines.find("; value 2")), d));
  EXPECT_EQ(d.outputMask, "*.LON") << "the mask keeps five characters";
  EXPECT_FALSE(ParseLanguageDefinition("", d));
  std::string longValue = "*.X\n" + std::string(300, 'y') + "\n";
  // The result is ignored because two values are never a complete definition; only the cut to
  // kTemplateChars matters.
  ParseLanguageDefinition(longValue, d);
  EXPECT_EQ(d.programFrame.size(), kTemplateChars);
}

}  // namespace
}  // namespace zelm
