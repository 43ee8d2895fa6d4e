/*
 * Sets up, loads, saves and prints structograms for the file tests. The callbacks made by
 * Program's constructor and by Hooks write into the object's own members, so a Program must stay
 * in place while its stack or a reader holds them. Read and Write run the reader and writer on the
 * same stack and settings. Describe turns a tree into text, so that two trees compare as strings;
 * ShapeBuilder goes the other way and makes a tree from a short notation.
 */
#include "smd_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "files/smd_input.h"
#include "files/smd_output.h"
#include "model/tree_3d.h"

namespace zelm::test {

Program::Program() {
  ErrorCode code = kOk;
  CreateStack(ctx, stack, code);
  stack.hooks.layoutActive = [this](bool) { ++layouts; };
}

SmdReadHooks Program::Hooks() {
  SmdReadHooks hooks;
  hooks.loadFont = [this](const std::string& name) -> ErrorCode {
    // Logged before the lookup, so a font that then fails is in fontLoads too.
    fontLoads.push_back(name);
    return std::find(missingFonts.begin(), missingFonts.end(), name) != missingFonts.end() ? 2002
                                                                                           : kOk;
  };
  hooks.reportError = [this](ErrorCode code) { reported.push_back(code); };
  hooks.messageBox = [this](int, std::string_view text, int, std::string_view buttons) {
    boxes.push_back(std::string(text) + " / " + std::string(buttons));
    return 1;
  };
  return hooks;
}

ErrorCode Program::Read(std::string bytes, bool newProgram) {
  SmdInput in(std::move(bytes));
  SmdReader reader{in, ctx, stack, system, printer, Hooks()};
  const ErrorCode code = ReadProgram(reader, newProgram);
  lastLine = in.LineCounter();
  return code;
}

ErrorCode Program::LoadNew(std::string bytes) {
  // Taken before the read: this ROOT stays while the file's structograms come in and is deleted
  // last, whether or not the read succeeded.
  StrukObject* oldFirst = stack.stackHead;
  stack.programName = "";
  DeleteAllButFirst(ctx, stack);
  const ErrorCode code = Read(std::move(bytes), true);
  DeleteStructogram(ctx, stack, oldFirst);
  return code;
}

std::string Program::Write() {
  SmdOutput out;
  SmdWriter writer{out, system, printer};
  WriteProgram(writer, stack);
  return out.Bytes();
}

// Doc({"END", ""}) gives "END\r\n\r\n": an empty string makes a blank line.
std::string Doc(std::initializer_list<std::string_view> lines) {
  std::string doc;
  for (std::string_view line : lines) {
    doc += line;
    doc += "\r\n";
  }
  return doc;
}

namespace {

// A file that cannot be read looks the same as an empty one, so a test that depends on the content
// has to check for "".
std::string ReadOrEmpty(const std::string& path) {
  std::string bytes;
  if (ReadFileBytes(path, bytes) != kOk) return {};
  return bytes;
}

// A null text prints as text[null], one empty line as text[]. Lines are parted by a backslash and
// an n, not a real line break, which keeps each box on one output line.
void Text(std::ostream& out, const char* label, const TextLines& text) {
  out << ' ' << label << '[';
  if (text.IsNull()) out << "null";
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    if (node != text.First()) out << "\\n";
    out << node->line.View();
  }
  out << ']';
}

// 17 digits: equal texts mean equal doubles.
void Real(std::ostream& out, const char* label, double value) {
  // "%.17g" needs at most 24 characters, as in -1.7976931348623157e+308.
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.17g", value);
  out << ' ' << label << '=' << digits;
}

// Prints the box and what is inside it, but not the boxes linked below it; those are up to the
// caller's loop. A box at depth 0 starts at the margin, its "column 1" line after one space, the
// boxes of that column after two.
void Describe(std::ostream& out, const StrukObject* box, int depth) {
  const ObjectRecord& r = box->record;
  out << std::string(2 * depth, ' ') << ObjectKindKeyword(r.kind);
  Text(out, "text", r.text);
  Real(out, "size", r.textSize);
  if (r.textRotated) out << " rotated";
  if (const ForFields* f = r.ForPart()) {
    Text(out, "text2", f->text2);
    Real(out, "size2", f->text2Size);
    if (f->text2Rotated) out << " rotated2";
  }
  if (const CallFields* c = r.CallPart()) {
    out << " name[" << c->name.view() << ']';
    Real(out, "nameSize", c->nameSize);
    Text(out, "parameters", c->parameters);
  }
  if (const RootFields* root = r.RootPart()) {
    out << " name[" << root->name.view() << ']';
    Real(out, "nameSize", root->nameSize);
    Text(out, "parameters", root->parameters);
    if (root->centerName) out << " centred";
    if (root->rotateName) out << " turned";
  }
  out << '\n';
  int column = 0;
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    out << std::string(2 * depth + 1, ' ') << "column " << ++column << '\n';
    for (const StrukObject* element = head; element != nullptr; element = element->below) {
      Describe(out, element, depth + 1);
    }
  }
}

// UNDEFINED is a real kind as well as the fallback result, so only `known` tells them apart. It is
// never set to true here; the caller must do that first.
ObjectKind KindOfKeyword(std::string_view keyword, bool& known) {
  for (int k = 0; k < kObjectKindCount; ++k) {
    if (ObjectKindKeyword(static_cast<ObjectKind>(k)) == keyword) {
      return static_cast<ObjectKind>(k);
    }
  }
  known = false;
  return ObjectKind::kUndefined;
}

// Recursive descent over the shape: Box reads a keyword and calls Columns, which calls Box for
// each element. `pos` is the next unread character. Once `ok` is false the calls return without
// building further.
struct ShapeBuilder {
  Program& p;
  std::string_view shape;
  std::size_t pos = 0;
  int boxes = 0;
  bool ok = true;

  bool At(char c) const { return pos < shape.size() && shape[pos] == c; }

  // The columns in brackets after a box's keyword, in place of the ones it was made with.
  void Columns(StrukObject* box) {
    // Without a bracket the box keeps the children CreateObject gave it.
    if (!At('[')) return;
    FreeChildren(box);
    do {
      ++pos;  // '[' or '|'
      ObjectPtr column = Box();
      if (!column) return;
      StrukObject* last = column.get();
      while (ok && At(' ')) {
        ++pos;
        ObjectPtr next = Box();
        if (!next) return;
        // LinkBelow takes over the pointer, so the address is saved first; the next box is linked
        // below it.
        StrukObject* raw = next.get();
        ok = LinkBelow(std::move(next), last) == kOk;
        last = raw;
      }
      ok = ok && AppendColumns(std::move(column), box) == kOk;
    } while (ok && At('|'));
    ok = ok && At(']');
    ++pos;
    // The stored count has to follow the columns just put in, not the ones freed above.
    if (ColumnsFields* columns = box->record.ColumnsPart()) {
      columns->columnCount = static_cast<std::int16_t>(ColumnCountOf(box));
    }
  }

  ObjectPtr Box() {
    const std::size_t start = pos;
    while (pos < shape.size() && shape[pos] >= 'A' && shape[pos] <= 'Z') ++pos;
    bool known = true;
    const ObjectKind kind = KindOfKeyword(shape.substr(start, pos - start), known);
    ErrorCode code = kOk;
    ObjectPtr box = known ? CreateObject(p.ctx, kind, code) : nullptr;
    ok = ok && box != nullptr;
    if (!ok) return nullptr;
    // Numbered before its columns are read, so a parent comes before its children: in
    // ROOT[IF[ANWEISUNG|UNDEFINED]] the IF is b1, the ANWEISUNG b2 and the UNDEFINED b3.
    SetText("b" + std::to_string(++boxes), box->record.text);
    Columns(box.get());
    if (!ok) return nullptr;
    return box;
  }
};

}  // namespace

StrukObject* LinkNewBelow(Program& p, ObjectKind kind, StrukObject* cursor,
                          StrukObject*& placeHolder) {
  ErrorCode code = kOk;
  ObjectPtr fresh = CreateObject(p.ctx, kind, code);
  EXPECT_NE(fresh, nullptr) << code;
  if (!fresh) return nullptr;
  StrukObject* box = fresh.get();
  const ErrorCode linked = LinkBelow(std::move(fresh), cursor);
  EXPECT_EQ(linked, kOk);
  if (linked != kOk) return nullptr;
  // Deleted only after the link, because `cursor` may be the place holder itself.
  if (placeHolder != nullptr) {
    EXPECT_EQ(DeleteObject(p.ctx, true, placeHolder), kOk);
    placeHolder = nullptr;
  }
  return box;
}

// The stack's own ROOT is reused, so only its columns are parsed, from position 4 on. Text left
// over after the closing bracket counts as a failure. After a failure the old columns may already
// be gone.
bool BuildFirstRoot(Program& p, std::string_view shape) {
  ShapeBuilder builder{p, shape};
  StrukObject* root = p.stack.stackHead;
  const std::string_view head = "ROOT";
  builder.ok = shape.substr(0, head.size()) == head;
  builder.pos = head.size();
  if (builder.ok) builder.Columns(root);
  builder.ok = builder.ok && builder.pos == shape.size();
  EXPECT_TRUE(builder.ok) << "cannot build " << shape << " (stopped at " << builder.pos << ")";
  return builder.ok;
}

std::string Fixture(const std::string& name) {
  return ReadOrEmpty(std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/" + name);
}

std::string Example(const std::string& name) {
  return ReadOrEmpty(std::string(ZELM_TEST_SOURCE_DIR) + "/../../data/examples/" + name);
}

std::string DescribeStored(const StrukObject* box) {
  std::ostringstream out;
  Describe(out, box, 0);
  return out.str();
}

std::string DescribeStored(const StructogramStack& stack) {
  std::ostringstream out;
  out << "program[" << stack.programName.view() << "]\n";
  for (const StrukObject* root = stack.stackHead; root != nullptr; root = root->below) {
    Describe(out, root, 0);
  }
  return out.str();
}

// Booleans print as 0 or 1; int{} makes fitMode print as a number even if its type is a character
// type.
std::string DescribeStored(const SystemSettings& s, const PrinterSettings& p) {
  std::ostringstream out;
  out << "thcenter=" << s.centreHorizontally << " tvcenter=" << s.centreVertically
      << " thick=" << s.thickFrames << " objectAligned=" << s.objectAligned
      << " preview=" << s.PrintImage() << " font=" << s.fontName << " fit=" << int{p.fitMode}
      << " newPage=" << p.onePerPage;
  Real(out, "factor", s.globalTextFactor);
  Real(out, "enlargement", p.enlargement);
  Real(out, "lines", p.lineThicknessFactor);
  Real(out, "left", p.leftMm);
  Real(out, "right", p.rightMm);
  Real(out, "top", p.topMm);
  Real(out, "bottom", p.bottomMm);
  Real(out, "distance", p.distanceMm);
  return out.str();
}

void SetLines(TextLines& text, const std::vector<std::string>& lines) {
  FreeText(text);
  for (const std::string& line : lines) AppendLine(text, line);
}

void SetLines(TextLines& text, std::initializer_list<std::string_view> lines) {
  FreeText(text);
  for (std::string_view line : lines) AppendLine(text, line);
}

}  // namespace zelm::test
