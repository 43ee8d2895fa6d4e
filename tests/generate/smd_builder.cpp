// Building structogram files for the generation tests (see smd_builder.h).
#include "smd_builder.h"

namespace zelm::test::smd {
namespace {

// Written for every size in these files. The leading blank is part of the line.
const std::string kOne = " 1.00000000000000E+0000";

// `from` must not be the same list as `to`: inserting a vector's own range into itself is
// undefined.
void Add(Lines& to, const Lines& from) { to.insert(to.end(), from.begin(), from.end()); }

// The closing TEXTEND lets a text have any number of lines, including none.
Lines Text(const std::string& key, const Lines& text) {
  Lines r{key};
  Add(r, text);
  r.push_back("TEXTEND");
  return r;
}

// `extra` goes behind the text and its size but before ATTR_END, so fields of a particular kind
// stay inside the block.
Lines Attributes(const Lines& text, const Lines& extra = {}) {
  Lines r{"ATTRIBUTE"};
  Add(r, Text("TEXT", text));
  Add(r, {"GROESSE", kOne});
  Add(r, extra);
  r.push_back("ATTR_END");
  return r;
}

// Boxes simply follow one another. Nothing marks the end of the column here, so each caller adds
// its own END or ELSE.
Lines Column(const std::vector<Lines>& boxes) {
  Lines r;
  for (const Lines& box : boxes) Add(r, box);
  return r;
}

Lines Named(const std::string& name) { return {"NAME", name, "GROESSE_NAME", kOne}; }

}  // namespace

Lines S(const Lines& text) {
  Lines r{"ANWEISUNG"};
  Add(r, Attributes(text));
  return r;
}

Lines U() {
  Lines r{"UNDEFINED"};
  Add(r, Attributes({"*"}));
  return r;
}

// The name is written twice, behind PROCEDURE and again in the NAME field.
Lines Call(const std::string& name, const Lines& text, const Lines& parameters) {
  Lines extra = Named(name);
  Add(extra, Text("PARAMETER", parameters));
  Lines r{"PROCEDURE " + name};
  Add(r, Attributes(text, extra));
  return r;
}

Lines Exit(const std::string& name) {
  Lines r{"EXIT " + name};
  Add(r, Attributes({"raus"}, Named(name)));
  return r;
}

Lines While(const Lines& condition, const std::vector<Lines>& body) {
  Lines r{"WHILE"};
  Add(r, Attributes(condition));
  Add(r, Column(body));
  r.push_back("END");
  return r;
}

Lines Repeat(const Lines& condition, const std::vector<Lines>& body) {
  Lines r = While(condition, body);
  // REPEAT differs from WHILE only in its first line; the condition comes first in the file here
  // too.
  r[0] = "REPEAT";
  return r;
}

Lines For(const Lines& upper, const Lines& lower, const std::vector<Lines>& body) {
  Lines extra = Text("TEXT2", upper);
  Add(extra, {"GROESSE2", kOne});
  Lines r{"FOR"};
  Add(r, Attributes(lower, extra));
  Add(r, Column(body));
  r.push_back("END");
  return r;
}

// Each column is headed by an XIF block whose text is fixed as "ja" or "nein". ELSE separates the
// two, and a single END closes the box.
Lines If(const Lines& condition, const std::vector<Lines>& yes, const std::vector<Lines>& no) {
  Lines r{"IF"};
  Add(r, Attributes(condition));
  r.push_back("XIF");
  Add(r, Attributes({"ja"}));
  Add(r, Column(yes));
  Add(r, {"ELSE", "XIF"});
  Add(r, Attributes({"nein"}));
  Add(r, Column(no));
  r.push_back("END");
  return r;
}

Lines Case(const Lines& expression, const std::vector<Branch>& branches) {
  Lines r{"CASE"};
  Add(r, Attributes(expression));
  // Each branch has its own BEGIN and END; the END after the loop closes the CASE itself.
  for (const Branch& b : branches) {
    Add(r, {"BEGIN", "XCASE"});
    Add(r, Attributes(b.label));
    Add(r, Column(b.body));
    r.push_back("END");
  }
  r.push_back("END");
  return r;
}

// Unlike the branches of a CASE, the columns carry no attributes of their own.
Lines Parallel(const std::vector<std::vector<Lines>>& columns) {
  Lines r{"PARALLEL"};
  Add(r, Attributes({"*"}));
  for (const std::vector<Lines>& column : columns) {
    r.push_back("BEGIN");
    Add(r, Column(column));
    r.push_back("END");
  }
  r.push_back("END");
  return r;
}

// The first line looks like that of a call. What differs is the BEGIN after the attributes, the
// body with its END, and an empty line at the end.
Lines Root(const std::string& name, const Lines& text, const Lines& parameters,
           const std::vector<Lines>& body) {
  Lines extra{"GROESSE_ROOTNAME", kOne};
  Add(extra, Text("PARAMETER", parameters));
  Lines r{"PROCEDURE " + name};
  Add(r, Attributes(text, extra));
  r.push_back("BEGIN");
  Add(r, Column(body));
  Add(r, {"END", ""});
  return r;
}

std::string File(const std::string& programName, const std::vector<Lines>& roots) {
  std::string out = "PROGRAM " + programName + "\r\n";
  for (const Lines& root : roots) {
    // The lists hold lines without their ends; CR LF is added only here, so the builders must not
    // add any.
    for (const std::string& line : root) out += line + "\r\n";
  }
  return out;
}

}  // namespace zelm::test::smd
