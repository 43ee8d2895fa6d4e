// Writing structograms as Structorizer diagrams (see nsd_writer.h).
#include "files/nsd_writer.h"

#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "files/nsd_text.h"
#include "model/object_record.h"
#include "model/text_lines.h"
#include "platform/cp437.h"

namespace zelm {
namespace {

constexpr const char* kNamespace = "https://structorizer.fisch.lu";
constexpr const char* kVersion = "3.30";
// Compared with the whole text of a WHILE, exactly as spelled here; any other spelling makes an
// ordinary while.
constexpr const char* kEndless = "endlos";

// Code page 437 in UTF-8, the control codes as the symbols a PC shows for them: XML cannot
// hold most control characters, and the reader takes the symbols back to their codes.
std::string ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (code >= 0x20 && code != 0x7F) {
      out += Cp437ToUtf8(std::string_view(&ch, 1));
      continue;
    }
    // Only codes below 0x20 and 0x7F get here, and their symbols are encoded by hand in one to
    // three bytes. 0x7F, for example, is shown as U+2302 and becomes E2 8C 82.
    const char32_t c = Cp437ToUnicode(code);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> Utf8Lines(const TextLines& text) {
  std::vector<std::string> lines;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    lines.push_back(ToUtf8(node->line.View()));
  }
  return lines;
}

// All lines of a text as one, joined by blanks.
std::string JoinedLine(const TextLines& text) {
  std::string line;
  for (const std::string& part : Utf8Lines(text)) {
    // No blank is put in front while the result is still empty, so leading empty lines vanish. An
    // empty line further on still adds its blank: "a", "", "b" gives a and b with two blanks
    // between them.
    if (!line.empty()) line += ' ';
    line += part;
  }
  return line;
}

bool IsEmptyText(const std::vector<std::string>& lines) {
  // The same two cases for which FormatNsdLines gives the empty value, so callers treat as empty
  // just what would be written as empty.
  return lines.empty() || (lines.size() == 1 && lines[0].empty());
}

pugi::xml_node Element(pugi::xml_node parent, const char* name,
                       const std::vector<std::string>& text, bool rotated = false) {
  pugi::xml_node node = parent.append_child(name);
  // pugixml copies the string into the document, so the temporary may go at the end of the
  // statement. Quotes and other special characters are escaped by pugixml on saving, not here.
  node.append_attribute("text") = FormatNsdLines(text).c_str();
  node.append_attribute("comment") = "";
  if (rotated) node.append_attribute("rotated") = "1";
  node.append_attribute("color") = "ffffff";
  node.append_attribute("disabled") = "0";
  return node;
}

// Declared ahead because WriteBox and WriteColumn call each other: a box writes its columns, a
// column its boxes. The recursion goes as deep as the boxes are nested.
void WriteColumn(pugi::xml_node sequence, const StrukObject* head);

// Whether the boxes from `box` down give no element: place holders only, or none.
bool NothingWritten(const StrukObject* box) {
  for (; box != nullptr; box = box->below) {
    if (box->kind() != ObjectKind::kUndefined) return false;
  }
  return true;
}

void WriteBox(pugi::xml_node parent, const StrukObject* box) {
  const ObjectRecord& r = box->record;
  const std::vector<std::string> text = Utf8Lines(r.text);
  switch (r.kind) {
    case ObjectKind::kAnweisung: {
      pugi::xml_node node = Element(parent, "instruction", text, r.textRotated);
      // An instruction states its rotation in both cases. The "0" is inserted behind the comment,
      // the place where Element puts the "1".
      if (!r.textRotated) node.insert_attribute_after("rotated", node.attribute("comment")) = "0";
      break;
    }
    case ObjectKind::kProcedure: {
      const std::string name = ToUtf8(r.Name()->view());
      // An empty text passes null, which gives the bare name without parentheses. The name sort
      // with the text "a, n" becomes sort(a, n).
      Element(parent, "call", FormatNsdSignature(name, IsEmptyText(text) ? nullptr : &text),
              r.textRotated);
      break;
    }
    case ObjectKind::kExit: {
      // The name first, so that the reader finds it there again; an empty name stays as an
      // empty first line when a text follows.
      std::vector<std::string> lines;
      const std::string name = ToUtf8(r.Name()->view());
      if (!name.empty() || !IsEmptyText(text)) lines.push_back(name);
      if (!IsEmptyText(text)) lines.insert(lines.end(), text.begin(), text.end());
      Element(parent, "jump", lines, r.textRotated);
      break;
    }
    case ObjectKind::kWhile: {
      // The text must be this one line and nothing else. It is then not written, since the element
      // name forever already says it and the reader puts the word back.
      const bool endless = text.size() == 1 && text[0] == kEndless;
      pugi::xml_node node = Element(parent, endless ? "forever" : "while",
                                    endless ? std::vector<std::string>{} : text, r.textRotated);
      WriteColumn(node.append_child(endless ? "qForever" : "qWhile"), box->firstChild);
      break;
    }
    case ObjectKind::kRepeat:
      WriteColumn(Element(parent, "repeat", text, r.textRotated).append_child("qRepeat"),
                  box->firstChild);
      break;
    case ObjectKind::kFor: {
      // The loop header is held in text2 with a rotation flag of its own, so both are taken from
      // there and not from the record's common text.
      const ForFields* loop = r.ForPart();
      pugi::xml_node node = Element(parent, "for", Utf8Lines(loop->text2), loop->text2Rotated);
      WriteColumn(node.append_child("qFor"), box->firstChild);
      break;
    }
    case ObjectKind::kIf: {
      pugi::xml_node node = Element(parent, "alternative", text, r.textRotated);
      // The first child starts the yes column and its right neighbour the no column. Either may be
      // null; its sequence element is still written, only empty.
      const StrukObject* yes = box->firstChild;
      const StrukObject* no = yes != nullptr ? yes->rightColumn : nullptr;
      WriteColumn(node.append_child("qTrue"), yes);
      WriteColumn(node.append_child("qFalse"), no);
      break;
    }
    case ObjectKind::kCase: {
      std::vector<std::string> lines{JoinedLine(r.text)};
      for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
        lines.push_back(IsBranchHead(head->kind()) ? JoinedLine(head->record.text) : "");
      }
      // A last branch "%" that is empty would read as "no default branch" and vanish: a
      // further empty "%" branch is that mark, so the branch itself stays. Empty is what gives
      // no element: nothing below the head but UNDEFINEDs, however many.
      const StrukObject* last = box->firstChild;
      while (last != nullptr && last->rightColumn != nullptr) last = last->rightColumn;
      // The null test comes first: without columns, lines.back() is the question itself, and a
      // question "%" must not pass for a label. With the labels 1 and % and nothing under the
      // second, the lines become question, 1, %, % and three qCase follow.
      const bool keepLast = last != nullptr && lines.back() == "%" && NothingWritten(last->below);
      if (keepLast) lines.emplace_back("%");
      pugi::xml_node node = Element(parent, "case", lines, r.textRotated);
      for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
        WriteColumn(node.append_child("qCase"), head);
      }
      // Gives the added label its sequence, so that labels and qCase elements stay equal in
      // number.
      if (keepLast) node.append_child("qCase");
      break;
    }
    case ObjectKind::kParallel: {
      pugi::xml_node node = Element(parent, "parallel", text, r.textRotated);
      for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
        WriteColumn(node.append_child("qPara"), head);
      }
      break;
    }
    default:
      // Place holders and branch heads are no elements of their own.
      break;
  }
}

void WriteColumn(pugi::xml_node sequence, const StrukObject* head) {
  // Boxes under one another are walked in a loop, so a long column costs no stack. A branch head
  // at the start may be passed in as it is, because WriteBox writes nothing for it; a null head
  // leaves the sequence empty.
  for (const StrukObject* box = head; box != nullptr; box = box->below) WriteBox(sequence, box);
}

struct StringWriter final : pugi::xml_writer {
  std::string bytes;
  void write(const void* data, std::size_t size) override {
    // pugixml may hand over the document in several pieces, so each is appended to what came
    // before.
    bytes.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

std::string WriteNsd(const StrukObject* root, bool mainProgram, const DefaultTexts& defaults) {
  // Owns all nodes; the handles used below are only references into it and are valid while it
  // lives.
  pugi::xml_document doc;
  // Appended before the root element because children are saved in their order, and XML allows the
  // declaration only at the very start.
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node diagram = doc.append_child("root");
  diagram.append_attribute("xmlns:nsd") = kNamespace;

  const ObjectRecord& r = root->record;
  std::vector<std::string> parameters;
  if (const TextLines* own = r.Parameters()) parameters = Utf8Lines(*own);
  // Both sides are compared in UTF-8. Only a single line can match the default; the same line
  // followed by others is written in full. One empty line that is not the default gives name(),
  // while no lines at all give the bare name.
  const bool defaultParameters =
      parameters.empty() ||
      (parameters.size() == 1 && parameters[0] == ToUtf8(defaults.parameters.view()));
  const std::string name = ToUtf8(r.Name()->view());
  diagram.append_attribute("text") =
      FormatNsdLines(FormatNsdSignature(name, defaultParameters ? nullptr : &parameters)).c_str();
  diagram.append_attribute("comment") = FormatNsdLines(Utf8Lines(r.text)).c_str();
  diagram.append_attribute("color") = "ffffff";
  diagram.append_attribute("type") = mainProgram ? "program" : "sub";
  diagram.append_attribute("style") = "nice";
  diagram.append_attribute("version") = kVersion;
  // Starts at the first child because the structogram itself is the root element, whose name,
  // parameters and text are already in the attributes above.
  WriteColumn(diagram.append_child("children"), root->firstChild);

  StringWriter out;
  doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
  // A member of a local is not moved by a plain return, so without the explicit move the whole
  // document would be copied.
  return std::move(out.bytes);
}

}  // namespace zelm
