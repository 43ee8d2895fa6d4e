/*
 * Turns structogram trees and diagram files into indented plain text, so that tests can compare
 * two of them as strings. Held walks a tree recursively, box by box and column by column;
 * DescribeHeld and DescribeAsDiagram share that walk and differ only in whether UNDEFINED boxes
 * are filtered. Xml does the like for elements parsed by pugixml, without going through the model.
 */
#include "nsd_test_support.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "files/nsd_text.h"
#include "files/smd_input.h"
#include "model/object_record.h"
#include "model/tree_check.h"

namespace zelm::test {
namespace {

std::string Joined(const TextLines& text) {
  std::string s = TextString(text);
  return s == "" ? "<>" : "<" + s + ">";
}

// Counts the box itself, and a null box gives true.
bool OnlyUndefinedBelow(const StrukObject* box) {
  for (; box != nullptr; box = box->below) {
    if (box->kind() != ObjectKind::kUndefined) return false;
  }
  return true;
}

// With asDiagram set, the column as a diagram keeps it: an UNDEFINED is no element, so it goes
// beside other boxes, and a column of nothing else reads back as its one place holder.
void Held(std::ostringstream& out, const StrukObject* box, int depth, bool asDiagram) {
  const ObjectRecord& r = box->record;
  out << std::string(2 * depth, ' ') << ObjectKindKeyword(r.kind);
  switch (r.kind) {
    case ObjectKind::kUndefined:
    case ObjectKind::kXIf:
      break;
    case ObjectKind::kFor:
      out << " " << Joined(r.ForPart()->text2) << (r.ForPart()->text2Rotated ? " rot" : "");
      break;
    case ObjectKind::kXCase:
      out << " " << Joined(r.text);
      break;
    case ObjectKind::kRoot:
      out << " " << r.Name()->view() << " params" << Joined(*r.Parameters()) << " "
          << Joined(r.text);
      break;
    default:
      if (const ObjectName* name = r.Name()) out << " name=" << name->view();
      out << " " << Joined(r.text) << (r.textRotated ? " rot" : "");
  }
  out << "\n";
  // The "|" line opens each column; without it two columns of one box would read like one column
  // of two.
  for (const StrukObject* head = box->firstChild; head != nullptr; head = head->rightColumn) {
    out << std::string(2 * depth + 1, ' ') << "|\n";
    for (const StrukObject* b = head; b != nullptr; b = b->below) {
      // UNDEFINED, EXIT prints only EXIT; EXIT, UNDEFINED also prints only EXIT, as the trailing
      // one follows an ordinary box; UNDEFINED, UNDEFINED prints the first alone. Below a branch
      // head the first box takes the part of the column's head. Testing b == head first means
      // above is read only for boxes further down.
      const bool kept = !asDiagram || b->kind() != ObjectKind::kUndefined ||
                        (OnlyUndefinedBelow(b) && (b == head || IsBranchHead(b->above->kind())));
      if (kept) Held(out, b, depth + 1, asDiagram);
    }
  }
}

std::string LinesOf(const pugi::xml_node& node, const char* attribute) {
  std::vector<std::string> lines = ParseNsdLines(node.attribute(attribute).value());
  // A missing attribute and a single empty line both come out as nothing, while two empty lines
  // still show as "[][]".
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  std::string s;
  for (const std::string& line : lines) s += "[" + line + "]";
  return s;
}

void Xml(std::ostringstream& out, const pugi::xml_node& node, int depth) {
  out << std::string(2 * depth, ' ') << node.name() << " " << LinesOf(node, "text");
  if (std::string_view(node.attribute("rotated").value()) == "1") out << " rot";
  if (depth == 0) out << " " << node.attribute("type").value() << " " << LinesOf(node, "comment");
  out << "\n";
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) Xml(out, child, depth + 1);
  }
}

}  // namespace

NsdReadResult ReadDiagram(Program& p, std::string_view bytes, NsdDropped& dropped) {
  return ReadNsd(bytes, p.ctx, p.stack, dropped);
}

// Follows the children but not box->below, so a caller with several structograms goes through them
// itself.
std::string DescribeHeld(const StrukObject* box) {
  std::ostringstream out;
  Held(out, box, 0, false);
  return out.str();
}

std::string DescribeAsDiagram(const StrukObject* box) {
  std::ostringstream out;
  Held(out, box, 0, true);
  return out.str();
}

std::string DescribeXml(std::string_view bytes) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size())) return "not XML";
  std::ostringstream out;
  // XML without a "root" element gives a null node here, hence a line of blanks and not "not XML".
  Xml(out, doc.child("root"), 0);
  return out.str();
}

std::string NsdFixturePath(const std::string& name) {
  return std::string(ZELM_TEST_SOURCE_DIR) + "/fixtures/nsd/" + name;
}

std::string NsdFixture(const std::string& name) {
  std::string bytes;
  // A failed read marks the test as failed but does not stop it.
  EXPECT_EQ(ReadFileBytes(NsdFixturePath(name), bytes), kOk) << name;
  return bytes;
}

}  // namespace zelm::test
