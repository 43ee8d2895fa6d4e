/*
 * Turns a structogram tree into keyword and value lines by mutual recursion. WriteStructogram
 * opens a ROOT and hands its first child to WriteColumn, which calls WriteObject for the boxes
 * along `below`; WriteObject calls WriteColumn again for the columns nested in a box. The
 * functions share one SmdWriter, and results of single lines are not looked at: a block asks
 * out.Error() at its end, and an error code travels up through the callers. Only WriteMarked,
 * WriteProgram through it, and WriteActive flush the output.
 */
#include "files/smd_writer.h"

#include <string_view>

#include "files/smd_error.h"
#include "files/smd_keywords.h"

namespace zelm {

namespace {

// The lines go out unchanged between the keyword and kTextEnd. A text of two lines takes four
// lines in the file, an empty one just the keyword and the end line.
void WriteText(SmdOutput& out, std::string_view keyword, const TextLines& text) {
  out.Line(keyword);
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    out.Line(node->line.View());
  }
  out.Line(kw::kTextEnd);
}

// Boxes in a column are walked in a loop, so the call depth grows with the nesting and not with
// the length of a column. A null head writes nothing and is no error, which lets the callers pass
// an empty column as it is.
ErrorCode WriteColumn(SmdWriter& writer, const StrukObject* head) {
  for (const StrukObject* box = head; box != nullptr; box = box->below) {
    if (ErrorCode code = WriteObject(writer, box); code != kOk) return code;
  }
  return kOk;
}

}  // namespace

// The first five settings are stated by presence: the keyword appears only when the flag is set,
// so a missing line means off. The others take two lines, keyword and then value. Nothing is
// returned, so the caller has to ask out.Error().
void WriteGlobalAttributes(SmdWriter& writer) {
  SmdOutput& out = writer.out;
  const SystemSettings& system = writer.system;
  const PrinterSettings& printer = writer.printer;
  out.Line(kw::kAttribute);
  if (system.centreHorizontally) out.Line(kw::kTextCentreH);
  if (system.centreVertically) out.Line(kw::kTextCentreV);
  if (system.thickFrames) out.Line(kw::kThickFrames);
  if (system.objectAligned) out.Line(kw::kObjectAligned);
  if (system.PrintImage()) out.Line(kw::kPreview);
  out.Line(kw::kTextFactor);
  out.RealLine(system.globalTextFactor);
  out.Line(kw::kCharFile);
  out.Line(system.fontName);
  out.Line(kw::kEnlargement);
  out.RealLine(printer.enlargement);
  out.Line(kw::kFitMode);
  // A fit mode outside the word table is written as its first word, which keeps the index within
  // the array.
  out.Line(printer.fitMode < kw::kFitWords.size() ? kw::kFitWords[printer.fitMode]
                                                  : kw::kFitWords[0]);
  out.Line(kw::kLineThickness);
  out.RealLine(printer.lineThicknessFactor);
  out.Line(kw::kMarginLeft);
  out.RealLine(printer.leftMm);
  out.Line(kw::kMarginRight);
  out.RealLine(printer.rightMm);
  out.Line(kw::kMarginTop);
  out.RealLine(printer.topMm);
  out.Line(kw::kMarginBottom);
  out.RealLine(printer.bottomMm);
  out.Line(kw::kNewPage);
  // Unlike the flags at the top of the block, this one has its own value line and is written in
  // both states.
  out.Line(printer.onePerPage ? kw::kTrue : kw::kFalse);
  out.Line(kw::kDistance);
  out.RealLine(printer.distanceMm);
  out.Line(kw::kAttrEnd);
}

ErrorCode WriteAttributes(SmdWriter& writer, const StrukObject* object) {
  if (object == nullptr) return kSmdNullObject;
  SmdOutput& out = writer.out;
  const ObjectRecord& record = object->record;
  out.Line(kw::kAttribute);
  WriteText(out, kw::kText, record.text);
  if (record.textRotated) out.Line(kw::kRotate);
  out.Line(kw::kSize);
  out.RealLine(record.textSize);
  // Which further fields are written depends on the parts the record has, not on the object's
  // kind: a null part skips its block.
  if (const ForFields* loop = record.ForPart()) {
    WriteText(out, kw::kText2, loop->text2);
    if (loop->text2Rotated) out.Line(kw::kRotate2);
    out.Line(kw::kSize2);
    out.RealLine(loop->text2Size);
  }
  if (const CallFields* call = record.CallPart()) {
    out.Line(kw::kName);
    out.Line(call->name.view());
    out.Line(kw::kNameSize);
    out.RealLine(call->nameSize);
    // A null list and an empty one differ here: null leaves the parameter block out, while a list
    // that is not null but has no lines still writes kParameter and kTextEnd.
    if (!call->parameters.IsNull()) WriteText(out, kw::kParameter, call->parameters);
  }
  if (const RootFields* root = record.RootPart()) {
    out.Line(kw::kRootNameSize);
    out.RealLine(root->nameSize);
    if (root->centerName) out.Line(kw::kCenterRoot);
    if (root->rotateName) out.Line(kw::kRotateRoot);
    if (!root->parameters.IsNull()) WriteText(out, kw::kParameter, root->parameters);
  }
  out.Line(kw::kAttrEnd);
  return out.Error();
}

ErrorCode WriteObject(SmdWriter& writer, const StrukObject* object) {
  if (object == nullptr) return kSmdNullObject;
  SmdOutput& out = writer.out;
  const ObjectKind kind = object->kind();
  const std::string_view keyword = kw::ObjectKeyword(kind);
  // A ROOT is a structogram, never a box inside one; an invalid kind has no keyword.
  if (keyword.empty() || kind == ObjectKind::kRoot) return kSmdNullObject;

  // The name stands in the head line and again under kName in the attribute block. CallPart() is
  // used without a null test, so a record of these two kinds must carry call fields.
  if (kind == ObjectKind::kProcedure || kind == ObjectKind::kExit) {
    out.Line(kind == ObjectKind::kProcedure ? kw::kProcedureHead : kw::kExitHead,
             object->record.CallPart()->name.view());
  } else {
    out.Line(keyword);
  }
  if (ErrorCode code = WriteAttributes(writer, object); code != kOk) return code;

  // firstChild is the top box of the first column; further columns are reached from one top box to
  // the next through rightColumn.
  const StrukObject* left = object->firstChild;
  switch (kind) {
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      if (ErrorCode code = WriteColumn(writer, left); code != kOk) return code;
      out.Line(kw::kEnd);
      break;
    // Two columns are written, the first child's and its right neighbour's. The kElse line comes
    // even when either is empty, so the branches stay distinguishable.
    case ObjectKind::kIf:
      if (ErrorCode code = WriteColumn(writer, left); code != kOk) return code;
      out.Line(kw::kElse);
      if (ErrorCode code = WriteColumn(writer, left ? left->rightColumn : nullptr); code != kOk) {
        return code;
      }
      out.Line(kw::kEnd);
      break;
    // Each column has its own BEGIN and END, and one more END closes the box. Two columns
    // therefore give BEGIN, END, BEGIN, END, END.
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      for (const StrukObject* head = left; head != nullptr; head = head->rightColumn) {
        out.Line(kw::kBegin);
        if (ErrorCode code = WriteColumn(writer, head); code != kOk) return code;
        out.Line(kw::kEnd);
      }
      out.Line(kw::kEnd);
      break;
    default:
      break;
  }
  return out.Error();
}

ErrorCode WriteStructogram(SmdWriter& writer, const StrukObject* root) {
  // Tested before the first line goes out, so a box that is no ROOT leaves no half-written head in
  // the file.
  if (root == nullptr || root->record.RootPart() == nullptr) return kSmdNullObject;
  SmdOutput& out = writer.out;
  out.Line(kw::kProcedureHead, root->record.RootPart()->name.view());
  if (ErrorCode code = WriteAttributes(writer, root); code != kOk) return code;
  out.Line(kw::kBegin);
  if (ErrorCode code = WriteColumn(writer, root->firstChild); code != kOk) return code;
  out.Line(kw::kEnd);
  out.Line("");
  return out.Error();
}

ErrorCode WriteMarked(SmdWriter& writer, const StructogramStack& stack, bool onlyMarked) {
  SmdOutput& out = writer.out;
  out.Line(kw::kProgramHead, stack.programName.view());
  WriteGlobalAttributes(writer);
  ErrorCode code = out.Error();
  for (const StrukObject* root = stack.stackHead; root != nullptr && code == kOk;
       root = root->below) {
    const RootFields* fields = root->record.RootPart();
    // Only a ROOT with fields can be skipped as unmarked. An object without them goes on to
    // WriteStructogram, whose kSmdNullObject then ends the loop.
    if (onlyMarked && fields != nullptr && !fields->marked) continue;
    code = WriteStructogram(writer, root);
  }
  // Flushing happens after an error too; the error of writing comes first in the result, and that
  // of the flush counts only when writing went well.
  const ErrorCode flushed = out.Flush();
  return code != kOk ? code : flushed;
}

ErrorCode WriteProgram(SmdWriter& writer, const StructogramStack& stack) {
  return WriteMarked(writer, stack, false);
}

ErrorCode WriteActive(SmdWriter& writer, const StrukObject* root) {
  SmdOutput& out = writer.out;
  out.Line("");
  out.Line("");
  const ErrorCode code = WriteStructogram(writer, root);
  const ErrorCode flushed = out.Flush();
  return code != kOk ? code : flushed;
}

}  // namespace zelm
