/*
 * Checks the bytes the writer produces for programs built in memory. The tests fill a fresh
 * Program's stack and settings, run one of the write functions and compare the result with text
 * put together by Doc, so line ends, number format and order all count. Most output stays in an
 * SmdOutput's memory; the write-error test puts a FailingSink behind it to see how a failure
 * travels back to the caller.
 */
#include "files/smd_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "files/smd_error.h"
#include "files/smd_output.h"
#include "model/tree_3d.h"
#include "smd_test_support.h"

namespace zelm {
namespace {

using test::Doc;
using test::Program;
using test::SetLines;

constexpr const char* kOne = " 1.00000000000000E+0000";

// Returns the new box so that it can serve as `above` for the next one. When `above` is the place
// holder of an empty column, the new box takes its place, so that pointer must not be used
// afterwards.
StrukObject* Add(Program& p, StrukObject* above, ObjectKind kind, std::string_view text) {
  ErrorCode code = kOk;
  StrukObject* box = InsertBelow(p.ctx, above, kind, code);
  EXPECT_NE(box, nullptr) << code;
  SetText(text, box->record.text);
  return box;
}

std::string DefaultGlobalBlock() {
  // The literal is split after \xE1 because the E of "ERUNG" is a hex digit and would otherwise
  // become part of the escape.
  return Doc({"ATTRIBUTE", "TVCENTER", "DOFF", "OBJ_OUT", "TEXTFAKTOR", " 3.00000000000000E-0001",
              "CHAR_FILE", "SANS.CHR", "AUSDRUCKSVERGR\x99\xE1" "ERUNG",
              " 4.00000000000000E+0000", "ANPASSUNG", "NIE", "LINIENDICKE", kOne, "RAND LINKS",
              " 2.00000000000000E+0001", "RAND RECHTS", " 2.00000000000000E+0001", "RAND OBEN",
              " 2.00000000000000E+0001", "RAND UNTEN", " 2.00000000000000E+0001", "NEUE SEITE",
              "FALSE", "ABSTAND", " 5.00000000000000E+0000", "ATTR_END"});
}

TEST(SmdWriter, WritesEveryKindLineByLine) {
  Program p;
  p.stack.programName = "Probe";
  StrukObject* root = p.stack.stackHead;
  RootFields& rootFields = *root->record.RootPart();
  rootFields.name = "Haupt";
  rootFields.centerName = true;
  SetLines(rootFields.parameters, {"a, b: INTEGER"});

  StrukObject* statement = Add(p, root->firstChild, ObjectKind::kAnweisung, "");
  SetLines(statement->record.text, {"x := 1", "\ty := 2 \x84\x94\x81"});
  statement->record.textRotated = true;
  statement->record.textSize = 1.5;

  StrukObject* call = Add(p, statement, ObjectKind::kProcedure, "rufe");
  call->record.CallPart()->name = "Unter";
  StrukObject* exit = Add(p, call, ObjectKind::kExit, "raus");
  exit->record.CallPart()->name = "Haupt";

  StrukObject* loop = Add(p, exit, ObjectKind::kFor, "Ende");
  SetText("i := 1 bis 3", loop->record.ForPart()->text2);
  loop->record.ForPart()->text2Rotated = true;
  Add(p, loop->firstChild, ObjectKind::kAnweisung, "tu");

  StrukObject* choice = Add(p, loop, ObjectKind::kIf, "x ?");
  // firstChild is the left XIF and its rightColumn the right one; the box below that is the right
  // branch's place holder, which "nein" replaces.
  Add(p, choice->firstChild->rightColumn->below, ObjectKind::kAnweisung, "nein");

  const std::string attrOne = "GROESSE\r\n" + std::string(kOne) + "\r\nATTR_END\r\n";
  auto plain = [&](std::string_view keyword, std::string_view text) {
    return Doc({keyword, "ATTRIBUTE", "TEXT", text, "TEXTEND"}) + attrOne;
  };
  // In the call to Unter, the first PARAMETER is the keyword and the second the default parameter
  // text. A call starts with PROCEDURE like a structogram, but has a NAME entry and no BEGIN. The
  // last END closes Haupt and is followed by a blank line.
  const std::string expected =
      Doc({"PROGRAM Probe"}) + DefaultGlobalBlock() +
      Doc({"PROCEDURE Haupt", "ATTRIBUTE", "TEXT", "*", "TEXTEND", "GROESSE", kOne,
           "GROESSE_ROOTNAME", " 2.00000000000000E+0000", "CENTER_ROOT", "PARAMETER",
           "a, b: INTEGER", "TEXTEND", "ATTR_END", "BEGIN"}) +
      Doc({"ANWEISUNG", "ATTRIBUTE", "TEXT", "x := 1", "\ty := 2 \x84\x94\x81", "TEXTEND", "ROTATE",
           "GROESSE", " 1.50000000000000E+0000", "ATTR_END"}) +
      Doc({"PROCEDURE Unter", "ATTRIBUTE", "TEXT", "rufe", "TEXTEND", "GROESSE", kOne, "NAME",
           "Unter", "GROESSE_NAME", " 1.50000000000000E+0000", "PARAMETER", "PARAMETER",
           "TEXTEND", "ATTR_END"}) +
      // A new EXIT has no parameter text, so none is written.
      Doc({"EXIT Haupt", "ATTRIBUTE", "TEXT", "raus", "TEXTEND", "GROESSE", kOne, "NAME", "Haupt",
           "GROESSE_NAME", " 1.50000000000000E+0000", "ATTR_END"}) +
      Doc({"FOR", "ATTRIBUTE", "TEXT", "Ende", "TEXTEND", "GROESSE", kOne, "TEXT2",
           "i := 1 bis 3", "TEXTEND", "ROTATE2", "GROESSE2", kOne, "ATTR_END"}) +
      plain("ANWEISUNG", "tu") + Doc({"END"}) +
      // The empty left branch keeps its place holder.
      plain("IF", "x ?") + plain("XIF", "+") + plain("UNDEFINED", "*") + Doc({"ELSE"}) +
      plain("XIF", "-") + plain("ANWEISUNG", "nein") + Doc({"END"}) + Doc({"END", ""});
  EXPECT_EQ(p.Write(), expected);
}

// Every setting differs from its default in DefaultGlobalBlock, and the four margins differ from
// each other, so a swapped pair would show. Flags such as THCENTER appear only in one state, while
// NEUE SEITE is followed by TRUE or FALSE.
TEST(SmdWriter, GlobalAttributesFollowTheSettings) {
  Program p;
  p.system.centreHorizontally = true;
  p.system.centreVertically = false;
  p.system.thickFrames = false;
  p.system.objectAligned = false;
  p.system.printImageOff = false;
  p.system.globalTextFactor = 0.45;
  p.system.fontName = "SCRIPT.CHR";
  p.printer.enlargement = 2.5;
  p.printer.fitMode = 4;
  p.printer.lineThicknessFactor = 2.0;
  p.printer.leftMm = 10.0;
  p.printer.rightMm = 11.0;
  p.printer.topMm = 12.0;
  p.printer.bottomMm = 13.0;
  p.printer.onePerPage = true;
  p.printer.distanceMm = 0.0;
  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  WriteGlobalAttributes(writer);
  EXPECT_EQ(out.Bytes(),
            Doc({"ATTRIBUTE", "THCENTER", "PREVIEW", "TEXTFAKTOR", " 4.50000000000000E-0001",
                 "CHAR_FILE", "SCRIPT.CHR", "AUSDRUCKSVERGR\x99\xE1" "ERUNG",
                 " 2.50000000000000E+0000", "ANPASSUNG", "IMMER", "LINIENDICKE",
                 " 2.00000000000000E+0000", "RAND LINKS", " 1.00000000000000E+0001",
                 "RAND RECHTS", " 1.10000000000000E+0001", "RAND OBEN",
                 " 1.20000000000000E+0001", "RAND UNTEN", " 1.30000000000000E+0001",
                 "NEUE SEITE", "TRUE", "ABSTAND", " 0.00000000000000E+0000", "ATTR_END"}));
}

TEST(SmdWriter, MarkedAndActiveStructograms) {
  Program p;
  ErrorCode code = kOk;
  p.stack.stackHead->record.RootPart()->name = "Erstes";
  StrukObject* second = NewProcedure(p.ctx, p.stack, "Zweites", code);
  NewProcedure(p.ctx, p.stack, "Drittes", code);
  second->record.RootPart()->marked = true;

  auto written = [&](bool onlyMarked) {
    SmdOutput out;
    SmdWriter writer{out, p.system, p.printer};
    EXPECT_EQ(WriteMarked(writer, p.stack, onlyMarked), kOk);
    std::string heads;
    // The search text is 12 characters long, so the name starts at at + 12; looking for its end
    // from at + 2 skips the match's own '\r'. With "\r\nPROCEDURE Zweites\r" at 0, the end is at
    // 19 and the name has 19 - 12 = 7 characters. A call box would match too, so the structograms
    // here must have none.
    for (std::size_t at = out.Bytes().find("\r\nPROCEDURE "); at != std::string::npos;
         at = out.Bytes().find("\r\nPROCEDURE ", at + 1)) {
      heads += out.Bytes().substr(at + 12, out.Bytes().find('\r', at + 2) - at - 12) + ";";
    }
    return heads;
  };
  EXPECT_EQ(written(false), "Erstes;Zweites;Drittes;");
  EXPECT_EQ(written(true), "Zweites;");

  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  EXPECT_EQ(WriteActive(writer, second), kOk);
  // Two blank lines (4 characters), "PROCEDURE Zweites" (17), a line end (2) and "ATT" (3) make
  // 26.
  EXPECT_EQ(out.Bytes().substr(0, 26), "\r\n\r\nPROCEDURE Zweites\r\nATT");
  EXPECT_EQ(out.Bytes().find("PROGRAM"), std::string::npos);
}

TEST(SmdWriter, NullObjectsGive1267) {
  Program p;
  SmdOutput out;
  SmdWriter writer{out, p.system, p.printer};
  EXPECT_EQ(WriteObject(writer, nullptr), kSmdNullObject);
  EXPECT_EQ(WriteAttributes(writer, nullptr), kSmdNullObject);
  EXPECT_EQ(WriteStructogram(writer, nullptr), kSmdNullObject);
  EXPECT_EQ(WriteActive(writer, nullptr), kSmdNullObject);
  // A ROOT is a structogram, not a box of one.
  EXPECT_EQ(WriteObject(writer, p.stack.stackHead), kSmdNullObject);
}

// Accepts `budget` writes, then fails every further one.
class FailingSink final : public SmdSink {
 public:
  explicit FailingSink(int budget) : budget_(budget) {}
  // Refused writes count in `calls` but add nothing to `received`. With a budget of 1 the first
  // call sees 1 and passes, the second sees 0 and fails.
  ErrorCode Write(std::string_view bytes) override {
    ++calls;
    if (budget_-- <= 0) return kSmdWriteFault;
    received += bytes;
    return kOk;
  }
  int calls = 0;
  std::string received;

 private:
  int budget_;
};

TEST(SmdWriter, StopsAtTheFirstWriteError) {
  Program p;
  // Enough boxes for several blocks of output.
  StrukObject* last = p.stack.stackHead->firstChild;
  // Each box takes 88 bytes in the file, so 3000 of them give about 264,000, enough for the third
  // write that a budget of 2 needs in order to fail.
  for (int i = 0; i < 3000; ++i) last = Add(p, last, ObjectKind::kAnweisung, "Zeile");
  for (int budget : {0, 1, 2}) {
    FailingSink sink(budget);
    SmdOutput out(sink);
    SmdWriter writer{out, p.system, p.printer};
    // The accepted writes plus the one refused make budget + 1 calls; a higher count would mean
    // the writer went on after the error.
    EXPECT_EQ(WriteProgram(writer, p.stack), kSmdWriteFault) << budget;
    // Nothing is offered to the file after the failure.
    EXPECT_EQ(sink.calls, budget + 1);
  }
  FailingSink enough(1000);
  SmdOutput out(enough);
  SmdWriter writer{out, p.system, p.printer};
  EXPECT_EQ(WriteProgram(writer, p.stack), kOk);
  // `out` still exists here, so WriteProgram itself must have passed on the last, partly filled
  // block. The blocks joined together must equal the output kept in memory.
  EXPECT_EQ(enough.received, p.Write());
}

}  // namespace
}  // namespace zelm
