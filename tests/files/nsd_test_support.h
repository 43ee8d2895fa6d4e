#pragma once
// What the tests of Structorizer diagrams share: reading a diagram into a test program, a
// description of what a structogram and a diagram hold that the other can hold too, and the
// diagram fixtures.
#include <string>
#include <string_view>

#include "files/nsd_reader.h"
#include "model/struk_object.h"
#include "smd_test_support.h"

namespace zelm::test {

// Reads the diagram below the program's last structogram.
NsdReadResult ReadDiagram(Program& p, std::string_view bytes, NsdDropped& dropped);

// One line per box, indented by depth: the kind, the texts, names, parameters and rotations a
// diagram keeps (not a FOR's lower text, the heads of an IF or sizes).
std::string DescribeHeld(const StrukObject* box);
// DescribeHeld of what a diagram keeps of the tree: UNDEFINEDs are no elements, so a column
// keeps none of them beside other boxes and a column of UNDEFINEDs only comes back as one.
std::string DescribeAsDiagram(const StrukObject* box);
// The element tree of a diagram, one line per element: its name, its text as lines, its
// rotation, and for the root its type and comment. Other attributes do not count.
std::string DescribeXml(std::string_view bytes);

// A file below tests/files/fixtures/nsd.
std::string NsdFixture(const std::string& name);
std::string NsdFixturePath(const std::string& name);

}  // namespace zelm::test
