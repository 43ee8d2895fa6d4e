// The reader follows the file's nesting with one call level per column, bounded by kMaxNesting.
// Every loop reads at least one line per pass and the end of the file reads as "END", which ends
// every column, so that no input makes it loop for ever.
#include "files/smd_reader.h"

#include <new>
#include <string>

#include "files/smd_error.h"
#include "files/smd_keywords.h"
#include "files/smd_real.h"
#include "model/tree_3d.h"

namespace zelm {

namespace {

constexpr int kErrorBoxKind = 5;
constexpr std::string_view kOkButton = "    OK";
constexpr std::string_view kAbortButton = " ABBRUCH";
constexpr std::size_t kBoxLinePart = 32;

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// The text after the first blank of the line; empty when there is none.
std::string_view AfterFirstBlank(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

// The kind that a box line starts, decided by its first two characters.
bool KindOfLine(std::string_view line, ObjectKind& kind) {
  struct Prefix {
    std::string_view letters;
    ObjectKind kind;
  };
  static constexpr Prefix kPrefixes[] = {
      {"UN", ObjectKind::kUndefined}, {"AN", ObjectKind::kAnweisung},
      {"PR", ObjectKind::kProcedure}, {"EX", ObjectKind::kExit},
      {"WH", ObjectKind::kWhile},     {"RE", ObjectKind::kRepeat},
      {"FO", ObjectKind::kFor},       {"IF", ObjectKind::kIf},
      {"CA", ObjectKind::kCase},      {"PA", ObjectKind::kParallel},
  };
  const std::string_view letters = line.substr(0, 2);
  for (const Prefix& prefix : kPrefixes) {
    if (letters == prefix.letters) {
      kind = prefix.kind;
      return true;
    }
  }
  return false;
}

// Text lines up to "TEXTEND" into `target` (null: read and dropped). The text is built aside
// and replaces the old one only when it could be stored completely, so that a box never loses
// its text.
ErrorCode ReadText(SmdReader& reader, TextLines* target) {
  TextLines text(target != nullptr ? target->heap() : reader.ctx.heap);
  std::string_view line;
  bool more = reader.in.ReadTextLine(line);
  const bool ended = line == kw::kTextEnd;
  SetText(ended ? std::string_view{} : line, text);
  if (text.IsNull()) return kSmdTextNotStored;
  if (!ended) {
    // Appended behind the last line kept at hand, so that long texts take linear time.
    LineNode* last = text.First();
    while (more) {
      more = reader.in.ReadTextLine(line);
      if (!more || line == kw::kTextEnd) break;
      last = text.InsertLineAfter(last, line);
      if (last == nullptr) return kSmdTextNotStored;
    }
  }
  if (target != nullptr) *target = std::move(text);
  return kOk;
}

// A value line converted into `field` (null: read and dropped).
ErrorCode ReadSize(SmdReader& reader, double* field) {
  const std::string_view line = reader.in.ReadKeywordLine();
  if (field == nullptr) return kOk;
  double value = 0.0;
  if (!ParseSmdReal(line, value)) return kSmdBadNumber;
  *field = value;
  return kOk;
}

// One line of an object's attribute block; `record` is null when the block is skipped.
ErrorCode ApplyAttributeLine(SmdReader& reader, ObjectRecord* record, std::string_view line) {
  ForFields* loop = record != nullptr ? record->ForPart() : nullptr;
  CallFields* call = record != nullptr ? record->CallPart() : nullptr;
  RootFields* root = record != nullptr ? record->RootPart() : nullptr;
  if (line == kw::kText) return ReadText(reader, record != nullptr ? &record->text : nullptr);
  if (line == kw::kText2) return ReadText(reader, loop != nullptr ? &loop->text2 : nullptr);
  if (line == kw::kParameter) {
    return ReadText(reader, record != nullptr ? record->Parameters() : nullptr);
  }
  if (line == kw::kSize) return ReadSize(reader, record != nullptr ? &record->textSize : nullptr);
  if (line == kw::kSize2) return ReadSize(reader, loop != nullptr ? &loop->text2Size : nullptr);
  if (line == kw::kNameSize) return ReadSize(reader, call != nullptr ? &call->nameSize : nullptr);
  if (line == kw::kRootNameSize) {
    return ReadSize(reader, root != nullptr ? &root->nameSize : nullptr);
  }
  if (line == kw::kName) {
    const std::string_view name = reader.in.ReadValueLine();
    if (call != nullptr) call->name = name;
    return kOk;
  }
  if (line == kw::kRotate) {
    if (record != nullptr) record->textRotated = true;
  } else if (line == kw::kRotate2) {
    if (loop != nullptr) loop->text2Rotated = true;
  } else if (line == kw::kRotateRoot) {
    if (root != nullptr) root->rotateName = true;
  } else if (line == kw::kCenterRoot) {
    if (root != nullptr) root->centerName = true;
  }
  return kOk;
}

void UpdateColumnCount(StrukObject* box) {
  if (ColumnsFields* columns = box->record.ColumnsPart()) {
    columns->columnCount = static_cast<std::int16_t>(ColumnCountOf(box));
  }
}

// The "BEGIN" ... "END" blocks of a CASE or PARALLEL up to the construct's own "END". The three
// columns the construct was created with go as soon as the file's first column is in place, so
// that the construct never holds more than kMaxColumns columns and never none; a construct
// without any block in the file keeps them.
// Kinds whose boxes the reader follows into one or more columns.
bool OpensColumns(ObjectKind kind) {
  return HasBody(kind) || kind == ObjectKind::kIf || HasColumnTable(kind);
}

ErrorCode ReadColumns(SmdReader& reader, StrukObject* box) {
  int fileColumns = 0;
  ErrorCode code = kOk;
  while (reader.in.ReadKeywordLine() == kw::kBegin) {
    if (fileColumns == kMaxColumns) {
      code = kSmdTooManyColumns;
      break;
    }
    StrukObject* fresh =
        InsertColumnAfter(reader.ctx, LastColumn(box), ObjectKind::kUndefined, code);
    if (fresh == nullptr) break;
    StrukObject* head = ColumnHead(fresh);
    if (++fileColumns == 1) {
      while (code == kOk && box->firstChild != head) {
        code = DeleteColumnFrom(reader.ctx, box->firstChild, true);
      }
      if (code != kOk) break;
    }
    UpdateColumnCount(box);
    code = ReadColumn(reader, head);
    if (code != kOk) break;
  }
  UpdateColumnCount(box);
  return code;
}

// The global block after "ATTRIBUTE". A font that cannot be loaded (nor the previous one again)
// does not end the block; its error comes back in fontError.
ErrorCode ReadGlobalBlock(SmdReader& reader, ErrorCode& fontError) {
  SystemSettings& system = reader.system;
  PrinterSettings& printer = reader.printer;
  SmdInput& in = reader.in;
  system.centreHorizontally = false;
  system.centreVertically = false;
  system.thickFrames = false;
  system.objectAligned = false;
  system.printImageOff = true;

  struct RealSetting {
    std::string_view keyword;
    double* field;
    double remembered;
  };
  RealSetting reals[] = {
      {kw::kTextFactor, &system.globalTextFactor, system.globalTextFactor},
      {kw::kEnlargement, &printer.enlargement, printer.enlargement},
      {kw::kLineThickness, &printer.lineThicknessFactor, printer.lineThicknessFactor},
      {kw::kMarginLeft, &printer.leftMm, printer.leftMm},
      {kw::kMarginRight, &printer.rightMm, printer.rightMm},
      {kw::kMarginTop, &printer.topMm, printer.topMm},
      {kw::kMarginBottom, &printer.bottomMm, printer.bottomMm},
      {kw::kDistance, &printer.distanceMm, printer.distanceMm},
  };
  const std::string rememberedFont = system.fontName;
  fontError = kOk;

  for (;;) {
    if (in.AtEnd()) return kSmdEndInAttributes;
    const std::string_view line = in.ReadKeywordLine();
    if (line == kw::kAttrEnd) return kOk;
    if (line == kw::kTextCentreH) {
      system.centreHorizontally = true;
    } else if (line == kw::kTextCentreV) {
      system.centreVertically = true;
    } else if (line == kw::kThickFrames) {
      system.thickFrames = true;
    } else if (line == kw::kObjectAligned) {
      system.objectAligned = true;
    } else if (line == kw::kPreview) {
      system.printImageOff = false;
    } else if (line == kw::kNewPage) {
      printer.onePerPage = in.ReadKeywordLine() == kw::kTrue;
    } else if (line == kw::kFitMode) {
      const std::string_view word = in.ReadKeywordLine();
      for (std::size_t code = 0; code < kw::kFitWords.size(); ++code) {
        if (word == kw::kFitWords[code]) printer.fitMode = static_cast<std::uint8_t>(code);
      }
    } else if (line == kw::kCharFile) {
      system.fontName = std::string(in.ReadKeywordLine().substr(0, kFontNameMax));
      // A name of nothing but control characters names no font; it would be written as an
      // empty line, which the next reading skips, taking the following keyword for the name.
      if (system.fontName.empty()) system.fontName = rememberedFont;
      ErrorCode code = reader.hooks.loadFont ? reader.hooks.loadFont(system.fontName) : kOk;
      if (code != kOk) {
        system.fontName = rememberedFont;
        code = reader.hooks.loadFont(system.fontName);
      }
      fontError = code;
    } else {
      for (RealSetting& real : reals) {
        if (line != real.keyword) continue;
        double value = 0.0;
        if (!ParseSmdReal(in.ReadKeywordLine(), value)) {
          *real.field = real.remembered;
          return kSmdBadNumber;
        }
        *real.field = value;
        break;
      }
    }
  }
}

// Global block skipped when a file is added to the loaded program.
ErrorCode SkipGlobalBlock(SmdInput& in) {
  for (;;) {
    if (in.AtEnd()) return kSmdEndInAttributes;
    if (StartsWith(in.ReadKeywordLine(), kw::kAttrEnd)) return kOk;
  }
}

// A new ROOT below the last one. NewProcedure walks down to the last ROOT; the reader keeps it
// at hand after the first, so that a file of many structograms takes linear time.
StrukObject* NextRoot(SmdReader& reader, StrukObject* lastRoot, std::string_view name,
                      ErrorCode& code) {
  if (lastRoot == nullptr) return NewProcedure(reader.ctx, reader.stack, name, code);
  StrukObject* root = InsertBelow(reader.ctx, lastRoot, ObjectKind::kRoot, code);
  if (root != nullptr) *root->record.Name() = name;
  return root;
}

// The place holder a fresh column was made with: its lone UNDEFINED, at the head or right below
// its branch head; null when the column holds anything else.
StrukObject* PlaceHolderOf(StrukObject* head) {
  StrukObject* box = IsBranchHead(head->kind()) ? head->below : head;
  const bool lone =
      box != nullptr && box->kind() == ObjectKind::kUndefined && box->below == nullptr;
  return lone ? box : nullptr;
}

// A new box of the kind linked below the cursor, as the boxes stand in the file: an UNDEFINED
// read from the file stays where it is, and only the column's own place holder gives way to the
// column's first box (also when the branch head's "XIF"/"XCASE" line is missing and the cursor
// is still on the branch head). The editor's InsertBelow would replace every UNDEFINED.
StrukObject* LinkNext(SmdReader& reader, StrukObject* cursor, ObjectKind kind, ErrorCode& code) {
  ObjectPtr box = CreateObject(reader.ctx, kind, code);
  if (!box) return nullptr;
  StrukObject* const placeHolder = reader.placeHolder;
  StrukObject* const result = box.get();
  code = LinkBelow(std::move(box), placeHolder != nullptr ? placeHolder : cursor);
  if (code != kOk) return nullptr;
  if (placeHolder != nullptr) {
    reader.placeHolder = nullptr;
    code = DeleteObject(reader.ctx, true, placeHolder);
    if (code != kOk) return nullptr;
  }
  return result;
}

void ShowLineBox(SmdReader& reader) {
  if (!reader.hooks.messageBox) return;
  std::string text;
  try {
    text = ReadErrorBoxText(reader.in.LineCounter(), reader.in.LastKeywordLine());
  } catch (const std::bad_alloc&) {
    // Reading may have stopped because the boxes took all memory; the error itself is still
    // reported by its code, only the line is not shown.
    return;
  }
  reader.hooks.messageBox(kErrorBoxKind, text, 1, kOkButton);
}

void Report(SmdReader& reader, ErrorCode code) {
  if (reader.hooks.reportError) reader.hooks.reportError(code);
}

}  // namespace

std::string ReadErrorBoxText(int lineNumber, std::string_view line) {
  std::string shown(line.substr(0, 2 * kBoxLinePart));
  // "|" separates the lines of a message; the line's own bars are shown as the box-drawing bar.
  for (char& c : shown) {
    if (c == '|') c = '\xB3';
  }
  const std::string_view view = shown;
  std::string text = "Inhalt der aktuellen Zeile:||Zeile:";
  text += std::to_string(lineNumber);
  text += " - Inhalt:|";
  text += view.substr(0, kBoxLinePart);
  text += '|';
  if (view.size() > kBoxLinePart) text += view.substr(kBoxLinePart);
  return text;
}

ErrorCode ReadAttributes(SmdReader& reader, StrukObject* object) {
  SmdInput& in = reader.in;
  if (in.ReadKeywordLine() != kw::kAttribute) return kSmdNoAttributes;
  ObjectRecord* record = object != nullptr ? &object->record : nullptr;
  for (;;) {
    if (in.AtEnd()) return kSmdEndInAttributes;
    const std::string_view line = in.ReadKeywordLine();
    if (line == kw::kAttrEnd) return kOk;
    if (ErrorCode code = ApplyAttributeLine(reader, record, line); code != kOk) return code;
  }
}

ErrorCode ReadObject(SmdReader& reader, StrukObject*& cursor, bool& end) {
  end = false;
  if (cursor == nullptr) {
    if (reader.hooks.messageBox) {
      reader.hooks.messageBox(
          kErrorBoxKind,
          "Fehler beim Laden:|Zeiger ist NIL|in Zeile " + std::to_string(reader.in.LineCounter()),
          1, kAbortButton);
    }
    end = true;
    return kSmdNullCursor;
  }
  const std::string_view line = reader.in.ReadKeywordLine();
  const std::string_view letters = line.substr(0, 2);
  if (letters == "EN" || letters == "EL") {
    end = true;
    return kOk;
  }
  if (letters == "XI" || letters == "XC") {
    if (!IsBranchHead(cursor->kind())) {
      // A branch head where none can be (kSmdStrayBranchHead): skipped with its attributes.
      return ReadAttributes(reader, nullptr);
    }
    if (ErrorCode code = ReadAttributes(reader, cursor); code != kOk) return code;
    cursor = cursor->below;
    return kOk;
  }

  ObjectKind kind;
  if (!KindOfLine(line, kind)) return kSmdUnknownObject;
  // A construct whose columns would lie deeper than the reader follows is refused before it is
  // inserted, so that what was read up to here is a program that reads back as it is.
  if (OpensColumns(kind) && reader.depth >= kMaxNesting) return kSmdNestingTooDeep;
  ErrorCode code = kOk;
  StrukObject* box = LinkNext(reader, cursor, kind, code);
  if (box == nullptr) return code;
  cursor = box;
  // As a "NAME" line gives it: without leading control characters.
  if (CallFields* call = box->record.CallPart()) {
    call->name = StripLeadingControls(AfterFirstBlank(line));
  }
  if (code = ReadAttributes(reader, box); code != kOk) return code;

  switch (kind) {
    case ObjectKind::kWhile:
    case ObjectKind::kRepeat:
    case ObjectKind::kFor:
      return ReadColumn(reader, box->firstChild);
    case ObjectKind::kIf: {
      if (code = ReadColumn(reader, box->firstChild); code != kOk) return code;
      StrukObject* left = box->firstChild;
      return ReadColumn(reader, left != nullptr ? left->rightColumn : nullptr);
    }
    case ObjectKind::kCase:
    case ObjectKind::kParallel:
      return ReadColumns(reader, box);
    default:
      return kOk;
  }
}

ErrorCode ReadColumn(SmdReader& reader, StrukObject* cursor) {
  if (cursor == nullptr) return kSmdNullCursor;
  if (reader.depth >= kMaxNesting) return kSmdNestingTooDeep;
  ++reader.depth;
  StrukObject* const outerPlaceHolder = reader.placeHolder;
  reader.placeHolder = PlaceHolderOf(cursor);
  ErrorCode code = kOk;
  bool end = false;
  while (code == kOk && !end) code = ReadObject(reader, cursor, end);
  reader.placeHolder = outerPlaceHolder;
  --reader.depth;
  return code;
}

ErrorCode ReadGlobalAttributes(SmdReader& reader) {
  ErrorCode fontError = kOk;
  const ErrorCode code = ReadGlobalBlock(reader, fontError);
  return code != kOk ? code : fontError;
}

ErrorCode ReadProgram(SmdReader& reader, bool newProgram) {
  SmdInput& in = reader.in;
  in.stripTextControls = false;
  reader.depth = 0;
  ErrorCode code = kOk;
  ErrorCode fontError = kOk;

  // The header is recognised only at the start of the line, so that a single structogram whose
  // name holds the word (an "PROCEDURE HAUPTPROGRAMM") is not taken for one.
  std::string_view line = in.ReadKeywordLine();
  if (StartsWith(line, kw::kProgram)) {
    if (newProgram) reader.stack.programName = AfterFirstBlank(line);
    line = in.ReadKeywordLine();
    if (StartsWith(line, kw::kAttribute)) {
      code = newProgram ? ReadGlobalBlock(reader, fontError) : SkipGlobalBlock(in);
      if (fontError != kOk) Report(reader, fontError);
      if (code == kOk) {
        line = in.ReadKeywordLine();
      } else {
        ShowLineBox(reader);
      }
    } else {
      // Written before the global block existed: text lines were indented with tabulators, the
      // closing "TEXTEND" too, so they are removed whether the file is loaded or added.
      in.stripTextControls = true;
    }
  }

  StrukObject* lastRoot = nullptr;
  while (code == kOk && !in.AtEnd()) {
    if (StartsWith(line, "PR")) {
      StrukObject* root = NextRoot(reader, lastRoot, AfterFirstBlank(line), code);
      if (root == nullptr) break;
      lastRoot = root;
      code = ReadAttributes(reader, root);
      bool inColumn = false;
      if (code == kOk) {
        inColumn = in.ReadKeywordLine() == kw::kBegin;
        code = inColumn ? ReadColumn(reader, root->firstChild) : kSmdNoBegin;
      }
      if (code != kOk) {
        Report(reader, code);
        // The line where reading stopped is shown for a failure inside the structogram's
        // boxes; a missing attribute block or "BEGIN" is reported by its code alone.
        if (inColumn) ShowLineBox(reader);
      }
      SetActive(reader.stack, root);
      if (reader.stack.hooks.layoutActive) reader.stack.hooks.layoutActive(true);
    } else if (line != kw::kEnd && !line.empty()) {
      code = kSmdBadStructogramLine;
    }
    if (code == kOk) line = in.ReadKeywordLine();
  }

  in.Close();
  if (code != kOk) Report(reader, ShownReadError(code));
  return code != kOk ? code : fontError;
}

}  // namespace zelm
