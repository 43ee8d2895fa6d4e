// The template escapes and the output primitives, each on a small template over one box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../files/smd_test_support.h"
#include "generate/generate_error.h"
#include "generate/source_generator.h"
#include "generate/source_output.h"
#include "smd_builder.h"

namespace zelm {
namespace {

using namespace test::smd;
namespace smd = test::smd;

// One structogram whose body is `box`, read as the editor reads it.
struct OneBox {
  // The box goes through the file reader instead of being built in memory, so its records are
  // those a loaded file would give. EXPECT is used because a fatal ASSERT cannot stand in a
  // constructor.
  explicit OneBox(const Lines& box) {
    EXPECT_EQ(program.LoadNew(File("Prog", {smd::Root("Haupt", {"*"}, {"p: INTEGER"}, {box})})),
              kOk);
    SetActive(program.stack, program.stack.stackHead);
  }
  // Both pointers lead into the stack held by `program`, so the OneBox must outlive their use.
  const StrukObject* RootBox() const { return program.stack.stackHead; }
  const StrukObject* Box() const { return program.stack.stackHead->firstChild; }
  test::Program program;
};

struct Expansion {
  std::string written;  // the ended lines
  std::string open;     // what is left in the line
  ErrorCode code = kOk;
  int labelCounter = 0;
};

// The setters change the object and return it, so that a table row can chain them, as in
// Options().Spaces(4).Indent(1, "    ").
struct Options {
  bool convertTabs = false;
  int tabWidth = 8;
  int indentLevel = 0;
  std::string startLine;  // the line before the template, e.g. its indentation
  bool repeatPrefix = false;
  bool cancelUntranslatable = false;
  // Not owned. With null the questions are still answered, but not recorded.
  std::vector<std::string>* asked = nullptr;
  std::string include;  // the bytes of every included file ("missing": not found)

  Options& Spaces(int width) {
    convertTabs = true;
    tabWidth = width;
    return *this;
  }
  // Level and line are given separately and have to agree: level 2 goes with two TABs, or with
  // eight blanks at a tab width of 4.
  Options& Indent(int level, std::string line) {
    indentLevel = level;
    startLine = std::move(line);
    return *this;
  }
  // Sets the text of the line without raising the level, so blanks given here do not come back
  // after the next line end.
  Options& Line(std::string line) {
    startLine = std::move(line);
    return *this;
  }
  Options& RepeatPrefix() {
    repeatPrefix = true;
    return *this;
  }
  Options& Include(std::string bytes) {
    include = std::move(bytes);
    return *this;
  }
  Options& Ask(std::vector<std::string>* questions, bool cancel) {
    asked = questions;
    cancelUntranslatable = cancel;
    return *this;
  }
};

Expansion Expand(const std::string& text, const StrukObject* object, const Options& o = {}) {
  LanguageDefinition definition;
  definition.repeatPrefix = o.repeatPrefix;
  // Without a sink the ended lines stay in the output object, where Pending() finds them all.
  SourceOutput out(nullptr, o.convertTabs, o.tabWidth);
  out.indentLevel = o.indentLevel;
  // Puts the start line in place as if an earlier template had left it there. The expansion
  // carries on in that line.
  out.SetLine(o.startLine);
  GenerateHooks hooks;
  // Returning true means "go on"; false cancels the generation. The lambdas hold `o` by reference,
  // which is enough because the generator does not outlive this call.
  hooks.confirmUntranslatable = [&o](std::string_view question) {
    if (o.asked != nullptr) o.asked->push_back(std::string(question));
    return !o.cancelUntranslatable;
  };
  // The first line handed back is the requested name in brackets, so the expected text shows what
  // the generator made of the name in the template.
  hooks.readInclude = [&o](const std::string& name, std::string& bytes) -> ErrorCode {
    if (o.include == "missing") return 2;
    bytes = "[" + name + "]\r\n" + o.include;
    return kOk;
  };
  SourceGenerator generator(definition, out, "Prog", hooks);
  Expansion e;
  e.code = generator.ExpandTemplate(text, object, 0);
  // Both parts are read even after an error, so a case can check how far the expansion came.
  e.written = out.Pending();
  e.open = out.Line();
  e.labelCounter = generator.labelCounter;
  return e;
}

TEST(ExpandTemplate, EscapesOnAStatementBox) {
  OneBox two(S({"a := 1", "b := 2"}));
  OneBox one(S({"x"}));
  // Column ten needs nine characters before it, so these twelve blanks have to be cut to nine.
  // Characters other than blanks cannot be taken back, hence the row where \&010 does nothing.
  // After "abc" it adds six blanks.
  const std::string twelveBlanks(12, ' ');
  // In the rows each doubled backslash is one backslash of the template. Continuation lines align
  // with the column where the text began: after "x := " that is five blanks before "b := 2".
  struct Case {
    const char* name;
    // A reference, so the boxes are loaded once and must be declared before the table.
    const OneBox& box;
    std::string text;
    Options options;
    std::string written;
    // After \N the next line already holds its indentation, so at level 1 this is "\t" and not
    // empty. In the row with "\<\>" the outdent shortens the current line at once, while the
    // indent raises only the level: x gets one TAB and y two.
    std::string open;
  } cases[] = {
      {"a two-line text with TABs continues after the indentation", two, "\\#;\\N",
       Options().Indent(1, "\t"), "\ta := 1\n\tb := 2;\n", "\t"},
      {"with SPACEs the continuation lines keep the same indentation", two, "\\#;\\N",
       Options().Spaces(4).Indent(1, "    "), "    a := 1\n    b := 2;\n", "    "},
      {"continuation lines line up under the text",
       two,
       "x := \\#\\N",
       {},
       "x := a := 1\n     b := 2\n",
       ""},
      {"a repeated prefix starts every continuation line", two, "// \\#\\N",
       Options().RepeatPrefix(), "// a := 1\n// b := 2\n", ""},
      {"labels count from the base with four digits",
       one,
       "\\0 \\1 \\9\\N",
       {},
       "L0000 L0001 L0009\n",
       ""},
      {"a doubled backslash is one, other escapes are the character",
       one,
       "\\\\ \\q \\;\\N",
       {},
       "\\ q ;\n",
       ""},
      {"a backslash at the very end is kept", one, "ab\\", Options(), "", "ab\\"},
      {"text after the last line end is not written", one, "a\\Nb", Options(), "a\n", "b"},
      {"\\&010 after three characters pads to column ten",
       one,
       "abc\\&010x\\N",
       {},
       "abc      x\n",
       ""},
      {"\\&010 on twelve blanks of indentation replaces them", one, "\\&010x\\N",
       Options().Line(twelveBlanks), "         x\n", ""},
      {"\\&010 after twelve other characters does nothing",
       one,
       "abcdefghijkl\\&010x\\N",
       {},
       "abcdefghijklx\n",
       ""},
      {"\\& with fewer than three digits ends the template", one, "a\\&01b\\Nc", Options(), "",
       "a"},
      {"\\& at the very end ends the template", one, "a\\&", Options(), "", "a"},
      {"outdent and indent at the start of a line write one step further left", one,
       "\\<\\>x\\Ny\\N", Options().Indent(2, "\t\t"), "\tx\n\t\ty\n", "\t\t"},
      {"with SPACEs an outdent takes back tab-width blanks", one, "\\<z\\N",
       Options().Spaces(4).Indent(2, "        "), "    z\n", "    "},
      {"with SPACEs and tab width 4 level 2 starts lines with eight blanks", one, "\\>\\>\\Nx\\N",
       Options().Spaces(4), "\n        x\n", "        "},
      {"tabs in the text become tab-width blanks, not tab stops", one, "a\tb\\N",
       Options().Spaces(3), "a   b\n", ""},
      {"the outdent never goes below level 0", one, "\\<\\<x\\N", Options(), "x\n", ""},
      {"the name of a statement is empty", one, "[\\$]\\N", Options(), "[]\n", ""},
      {"a statement has no upper text and no parameters", one, "[\\+\\P\\p]\\N", Options(), "[]\n",
       ""},
      {"a statement has no columns", one, "[\\@\\@]\\N", Options(), "[]\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Expansion e = Expand(c.text, c.box.Box(), c.options);
    EXPECT_EQ(e.code, kOk);
    EXPECT_EQ(e.written, c.written);
    EXPECT_EQ(e.open, c.open);
  }
}

TEST(ExpandTemplate, EachBoxReservesTheLabelsItsTemplateUses) {
  OneBox box(S({"x"}));
  // The highest digit counts, not the number or order of the labels: \3 reserves 0 to 3, so the
  // next free label is 4 although only two were written.
  EXPECT_EQ(Expand("\\3\\1", box.Box()).labelCounter, 4);
  EXPECT_EQ(Expand("none", box.Box()).labelCounter, 0);
}

TEST(ExpandTemplate, NamesParametersAndUpperTexts) {
  // The second parameter line is placed under the first: "Tausche(" has eight characters, so "b"
  // follows eight blanks.
  OneBox call(Call("Tausche", {"tauschen"}, {"a,", "b"}));
  EXPECT_EQ(Expand("\\$(\\P);\\N", call.Box()).written, "Tausche(a,\n        b);\n");
  // For() takes the upper text first and the lower one second; \+ writes the upper and \# the
  // lower.
  OneBox loop(For({"i := 1 TO n"}, {"i"}, {S({"x"})}));
  EXPECT_EQ(Expand("FOR \\+ (\\#)\\N", loop.Box()).written, "FOR i := 1 TO n (i)\n");
  EXPECT_EQ(Expand("\\$ \\P\\N", loop.RootBox()).written, "Haupt p: INTEGER\n");
  // Without an object \$ is the program name given to the generator, here the "Prog" that Expand
  // passes.
  EXPECT_EQ(Expand("PROGRAM \\$\\N", nullptr).written, "PROGRAM Prog\n");
}

TEST(ExpandTemplate, IncludesComeFromTheDefinitionsDirectoryByAnUpperCaseName) {
  OneBox box(S({"x"}));
  // One line ends with LF and the other with CR LF; both must come out ending in a plain "\n".
  const Options withFile = Options().Include("eins\ntwo\r\n");
  // The name is read after any blanks, up to eight characters, then a dot and up to three more.
  // The first character that does not fit stays in the template: ABCDEFGHIJ asks for ABCDEFGH and
  // leaves "IJ" as text. With nothing in front of the dot or separator there is no name.
  struct Case {
    const char* name;
    std::string text;
    Options options;
    ErrorCode code;
    std::string written;
    std::string open;
  } cases[] = {
      {"every line of the file ends a line", "a\\I  kopf.inc!\\N", withFile, kOk,
       "a[KOPF.INC]\neins\ntwo\n!\n", ""},
      {"\\i works as \\I", "\\ikopf\\N", withFile, kOk, "[KOPF]\neins\ntwo\n\n", ""},
      {"eight characters before the dot at most", "\\IABCDEFGHIJ", withFile, kOk,
       "[ABCDEFGH]\neins\ntwo\n", "IJ"},
      {"three after it", "\\IA.BCDE", withFile, kOk, "[A.BCD]\neins\ntwo\n", "E"},
      {"a path cannot be named", "\\I../ETC", withFile, kGenIncludeWithoutName, "", ""},
      {"a separator ends nothing but the name", "\\I/ETC", withFile, kGenIncludeWithoutName, "",
       ""},
      {"no name at the end of the template", "\\I ", withFile, kGenIncludeWithoutName, "", ""},
      {"a file that cannot be read", "\\IKOPF", Options().Include("missing"), kGenIncludeNotFound,
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Expansion e = Expand(c.text, box.Box(), c.options);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.written, c.written);
    EXPECT_EQ(e.open, c.open);
  }
}

TEST(ExpandTemplate, UntranslatableAsksAndAbbruchStops) {
  OneBox box(S({"x"}));
  std::vector<std::string> asked;
  // The escape itself writes nothing, so after "go on" the text closes up to "ab".
  const Expansion goOn = Expand("a\\?b\\N", box.Box(), Options().Ask(&asked, false));
  EXPECT_EQ(goOn.code, kOk);
  EXPECT_EQ(goOn.written, "ab\n");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Objekt-Typ: "), std::string::npos);
  EXPECT_NE(asked[0].find("Anweisung"), std::string::npos) << asked[0];

  // What was written before the question stays in the open line, and the "b" after it is never
  // reached.
  const Expansion stop = Expand("a\\?b\\N", box.Box(), Options().Ask(&asked, true));
  EXPECT_EQ(stop.code, kGenCancelled);
  EXPECT_EQ(stop.open, "a");
  Expand("\\?", nullptr, Options().Ask(&asked, false));
  // The list keeps growing over the three calls, so the newest question is the last one.
  EXPECT_NE(asked.back().find(kProgramFrameKindName), std::string::npos);
}

TEST(SourceOutput, ALineThatWouldReach256IsEndedFirst) {
  SourceOutput out(nullptr, false, 8);
  ASSERT_EQ(out.AppendOutput(std::string(250, 'x')), kOk);
  // 250 + 5 = 255 characters still fit into the line. One more would make 256, so the line is
  // ended before the "6" is added.
  ASSERT_EQ(out.AppendOutput("12345"), kOk);
  EXPECT_EQ(out.Pending(), "");
  ASSERT_EQ(out.AppendOutput("6"), kOk);
  EXPECT_EQ(out.Pending(), std::string(250, 'x') + "12345\n");
  EXPECT_EQ(out.Line(), "6");
}

TEST(SourceOutput, ADeepIndentationMakesLongLinesButNeverEndsLinesWithoutEnd) {
  SourceOutput out(nullptr, true, 8);
  // 40 levels of 8 blanks are 320, more than the limit on their own. If that alone ended the line,
  // the next one would be just as long and the output would never get on. The line already open is
  // not indented afterwards, so "a" has no blanks.
  out.indentLevel = 40;
  ASSERT_EQ(out.EndOutputLine("a"), kOk);
  ASSERT_EQ(out.EndOutputLine("b"), kOk);
  EXPECT_EQ(out.Pending(), "a\n" + std::string(320, ' ') + "b\n");
}

// A sink that takes `room` bytes, then fails as a full disk does.
class FullDisk final : public SmdSink {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}
  ErrorCode Write(std::string_view bytes) override {
    // A write that does not fit is refused whole, and the room stays as it was. A shorter write
    // could therefore succeed later, so it is SourceOutput that has to remember the error.
    if (bytes.size() > room_) return 101;
    room_ -= bytes.size();
    written += bytes;
    return kOk;
  }
  std::string written;

 private:
  std::size_t room_;
};

TEST(SourceOutput, TheFirstWriteErrorStopsEverythingAfterIt) {
  FullDisk disk(100000);
  SourceOutput out(&disk, false, 8);
  ErrorCode code = kOk;
  int lines = 0;
  // The bound only keeps a broken output from looping forever. That many lines of 99 characters
  // need over 9,900,000 bytes, so the 100000 free ones run out long before.
  while (code == kOk && lines < 100000) {
    code = out.EndOutputLine(std::string(99, 'x'));
    ++lines;
  }
  // Flush is called only if no write has failed yet, so that its result does not replace the first
  // error.
  if (code == kOk) code = out.Flush();
  EXPECT_EQ(code, 101);
  EXPECT_EQ(out.EndOutputLine("more"), 101);
  EXPECT_LT(lines, 100000);
  EXPECT_LE(disk.written.size(), 100000u);
}

}  // namespace
}  // namespace zelm
