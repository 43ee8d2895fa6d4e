// Reading Structorizer diagrams into structograms (see nsd_reader.h).
#include "files/nsd_reader.h"

#include <cstring>
#include <pugixml.hpp>

#include "files/nsd_error.h"
#include "files/nsd_text.h"
#include "files/smd_error.h"
#include "model/heap_string.h"
#include "model/object_record.h"
#include "model/text_lines.h"
#include "model/tree_3d.h"
#include "platform/cp437.h"

namespace zelm {
namespace {

// Turns the XML of a diagram into a structogram appended below the last one of the stack. ReadNsd
// creates the root and its header, then ReadSequence and ReadElement call each other down the
// tree, with ReadCase, ReadTry and ReadColumns for the elements of several parts. A cursor runs
// through them: each takes the box to insert below and returns the one the next element follows.
// The Builder they share carries the loss counters, the called names, the nesting depth and the
// first error; once an error is set no further sequence is read, and the boxes made so far stay.
constexpr std::string_view kDefaultColour = "ffffff";
constexpr std::size_t kNameLength = ObjectName::Capacity();
constexpr const char* kEndless = "endlos";

// The element's name without a namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives an empty node when there is no such child. pugixml lets that be used like any other, and
// ReadSequence takes it as a sequence without elements.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

pugi::xml_node RootElement(const pugi::xml_document& doc) { return Child(doc, "root"); }

// `dropped` and `calls` belong to the caller, so the counts of several diagrams add up. `error`
// keeps the first error: it is only set while it is still kOk.
struct Builder {
  StrukContext& ctx;
  NsdDropped& dropped;
  std::vector<std::string>& calls;
  int depth = 0;
  ErrorCode error = kOk;
};

// UTF-8 into code page 437, at most `limit` characters; foreign and cut characters counted.
std::string ToCp437(Builder& b, std::string_view utf8, std::size_t limit) {
  std::string out;
  out.reserve(utf8.size());
  for (const char32_t cp : DecodeUtf8(utf8)) {
    // A NUL is treated as a foreign character and becomes "?", so it cannot end up inside a stored
    // text.
    const std::optional<std::uint8_t> c = cp == 0 ? std::nullopt : UnicodeToCp437(cp);
    if (c.has_value()) {
      out += static_cast<char>(*c);
    } else {
      out += '?';
      ++b.dropped.foreignCharacters;
    }
  }
  // By now each character is one byte, so the limit counts characters and not UTF-8 bytes: "Größe"
  // counts 5, not 7. A cut string counts once, however much was lost.
  if (out.size() > limit) {
    out.resize(limit);
    ++b.dropped.cutLines;
  }
  return out;
}

std::vector<std::string> Converted(Builder& b, std::vector<std::string> lines) {
  for (std::string& line : lines) line = ToCp437(b, line, kMaxHeapStringLength);
  return lines;
}

std::vector<std::string> Lines(Builder& b, const pugi::xml_node& node, const char* attribute) {
  return Converted(b, ParseNsdLines(node.attribute(attribute).value()));
}

// A header or call, split before its parts are converted and cut.
NsdSignature Signature(const pugi::xml_node& node) {
  return ParseNsdSignature(ParseNsdLines(node.attribute("text").value()));
}

void Store(Builder& b, TextLines& text, const std::vector<std::string>& lines) {
  // No lines at all store an empty text, not a null one; a text that is null after SetText
  // therefore means that storing failed.
  SetText(lines.empty() ? std::string_view() : std::string_view(lines[0]), text);
  bool stored = !text.IsNull();
  for (std::size_t k = 1; stored && k < lines.size(); ++k) stored = AppendLine(text, lines[k]);
  if (!stored && b.error == kOk) b.error = kSmdTextNotStored;
}

bool Rotated(const pugi::xml_node& node) {
  return std::strcmp(node.attribute("rotated").value(), "1") == 0;
}

bool HasComment(const pugi::xml_node& node) {
  for (const std::string& line : ParseNsdLines(node.attribute("comment").value())) {
    if (!line.empty()) return true;
  }
  return false;
}

bool HasColour(const pugi::xml_node& node) {
  std::string colour = node.attribute("color").value();
  for (char& c : colour) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // A missing attribute reads as an empty string, so neither it nor the default white counts as a
  // lost colour.
  return !colour.empty() && colour != kDefaultColour;
}

// What every element may carry and a structogram cannot.
void CountDropped(Builder& b, const pugi::xml_node& node) {
  if (HasComment(node)) ++b.dropped.comments;
  if (HasColour(node)) ++b.dropped.colours;
  // Only counted: a disabled element is still read and becomes an ordinary box.
  if (std::strcmp(node.attribute("disabled").value(), "1") == 0) ++b.dropped.disabled;
}

StrukObject* Insert(Builder& b, StrukObject* cursor, ObjectKind kind) {
  ErrorCode code = kOk;
  StrukObject* box = InsertBelow(b.ctx, cursor, kind, code);
  // InsertBelow may give no box without naming an error; a code is set even then, because b.error
  // is what stops the reading.
  if (box == nullptr && b.error == kOk) b.error = code != kOk ? code : kNsdBoxNotCreated;
  return box;
}

StrukObject* ReadSequence(Builder& b, const pugi::xml_node& sequence, StrukObject* cursor);

void UpdateColumnCount(StrukObject* box) {
  if (ColumnsFields* columns = box->record.ColumnsPart()) {
    columns->columnCount = static_cast<std::int16_t>(ColumnCountOf(box));
  }
}

// The columns of a CASE (with their labels) or a PARALLEL: exactly one per sequence given.
void ReadColumns(Builder& b, StrukObject* box, const std::vector<pugi::xml_node>& sequences,
                 const std::vector<std::string>* labels) {
  // A box keeps at least one column even when the file gives no sequence. Sequences beyond
  // kMaxColumns are counted but not read, so calls inside them are not followed either.
  std::size_t count = std::max<std::size_t>(sequences.size(), 1);
  if (count > static_cast<std::size_t>(kMaxColumns)) {
    b.dropped.columns += static_cast<int>(count) - kMaxColumns;
    count = kMaxColumns;
  }
  for (std::size_t k = 0; k < count && b.error == kOk; ++k) {
    ErrorCode code = kOk;
    StrukObject* fresh = InsertColumnAfter(b.ctx, LastColumn(box), ObjectKind::kUndefined, code);
    if (fresh == nullptr) {
      b.error = code != kOk ? code : kNsdBoxNotCreated;
      break;
    }
    StrukObject* head = ColumnHead(fresh);
    // The columns the box was created with go once the first of the file's is in place.
    while (k == 0 && code == kOk && box->firstChild != head) {
      // The new column was appended on the right, so deleting from the left until it comes first
      // removes exactly the old ones, and the box is never without a column in between.
      code = DeleteColumnFrom(b.ctx, box->firstChild, true);
    }
    if (code != kOk) {
      b.error = code;
      break;
    }
    if (labels != nullptr) {
      // With fewer labels than sequences the remaining columns get an empty label.
      Store(b, head->record.text, {k < labels->size() ? (*labels)[k] : std::string()});
    }
    UpdateColumnCount(box);
    if (k < sequences.size()) ReadSequence(b, sequences[k], fresh);
  }
  // The breaks above also lead here, so the count fits the columns that exist even when an error
  // ended the loop.
  UpdateColumnCount(box);
}

std::vector<pugi::xml_node> Sequences(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> sequences;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) {
      sequences.push_back(child);
    }
  }
  return sequences;
}

bool IsEmptySequence(const pugi::xml_node& sequence) {
  for (pugi::xml_node child = sequence.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return false;
  }
  return true;
}

StrukObject* ReadCase(Builder& b, const pugi::xml_node& node, StrukObject* cursor) {
  std::vector<std::string> lines = Lines(b, node, "text");
  StrukObject* box = Insert(b, cursor, ObjectKind::kCase);
  if (box == nullptr) return cursor;
  box->record.textRotated = Rotated(node);
  // The first line is what the CASE asks; each line after it labels one branch, in order.
  Store(b, box->record.text, {lines.empty() ? std::string() : lines[0]});
  std::vector<std::string> labels;
  if (lines.size() > 1) labels.assign(lines.begin() + 1, lines.end());
  std::vector<pugi::xml_node> sequences = Sequences(node, "qCase");
  // "%" as the last label: there is no default branch; its empty sequence is no column.
  const std::size_t n = sequences.size();
  // Lines "x", "1", "2", "%" with three sequences give labels[2] == "%": if the third sequence is
  // empty, two columns remain. A "%" branch with elements stays a column, and n > 1 keeps the last
  // remaining one.
  if (n > 1 && n - 1 < labels.size() && labels[n - 1] == "%" && IsEmptySequence(sequences[n - 1])) {
    sequences.pop_back();
  }
  ReadColumns(b, box, sequences, &labels);
  return box;
}

// A statement naming a part of a try.
StrukObject* PartHead(Builder& b, StrukObject* cursor, std::vector<std::string> lines) {
  StrukObject* box = Insert(b, cursor, ObjectKind::kAnweisung);
  if (box == nullptr) return cursor;
  Store(b, box->record.text, lines);
  return box;
}

StrukObject* ReadTry(Builder& b, const pugi::xml_node& node, StrukObject* cursor) {
  // The try is flattened into one run of boxes: a statement "try", its elements, "catch" with its
  // text, its elements, "finally", its elements. A missing part leaves the cursor where it was, so
  // the next heading follows directly.
  ++b.dropped.tries;
  std::vector<std::string> caught = Lines(b, node, "text");
  if (caught.empty() || caught[0].empty()) {
    if (caught.empty()) caught.emplace_back();
    caught[0] = "catch";
  } else {
    // The line may already have the full length, so it is cut again after "catch " is put before
    // it.
    caught[0] = std::string("catch ").append(caught[0]).substr(0, kMaxHeapStringLength);
  }
  cursor = PartHead(b, cursor, {"try"});
  cursor = ReadSequence(b, Child(node, "qTry"), cursor);
  cursor = PartHead(b, cursor, caught);
  cursor = ReadSequence(b, Child(node, "qCatch"), cursor);
  cursor = PartHead(b, cursor, {"finally"});
  return ReadSequence(b, Child(node, "qFinally"), cursor);
}

// A name of a header or call: cut to a name's length, without blanks around it (which the
// header could not keep apart from the blanks before its parenthesis).
std::string Name(Builder& b, std::string_view utf8) {
  // Blanks are removed after the cut, because cutting can leave one at the end. ReadNsdName keeps
  // the same order, so that a call and a diagram's header give the same name.
  std::string name = ToCp437(b, utf8, kNameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

StrukObject* ReadElement(Builder& b, const pugi::xml_node& node, StrukObject* cursor) {
  const std::string_view kind = LocalName(node);
  CountDropped(b, node);
  if (kind == "case") return ReadCase(b, node, cursor);
  if (kind == "try") return ReadTry(b, node, cursor);

  struct Mapping {
    std::string_view element;
    ObjectKind kind;
    const char* body;  // the one sequence of a loop
  };
  // "while" and "forever" share one kind of box and are told apart below by the element's name. An
  // element without a single body sequence has nullptr and gets its parts, if any, at the end of
  // the method.
  static constexpr Mapping kMappings[] = {
      {"instruction", ObjectKind::kAnweisung, nullptr},
      {"alternative", ObjectKind::kIf, nullptr},
      {"for", ObjectKind::kFor, "qFor"},
      {"while", ObjectKind::kWhile, "qWhile"},
      {"repeat", ObjectKind::kRepeat, "qRepeat"},
      {"forever", ObjectKind::kWhile, "qForever"},
      {"call", ObjectKind::kProcedure, nullptr},
      {"jump", ObjectKind::kExit, nullptr},
      {"parallel", ObjectKind::kParallel, nullptr},
  };
  const Mapping* mapping = nullptr;
  for (const Mapping& m : kMappings) {
    if (m.element == kind) mapping = &m;
  }
  if (mapping == nullptr) {
    // Counts once for the element and everything in it, as its content is not read. The unchanged
    // cursor lets the next element follow the previous box.
    ++b.dropped.unknownElements;
    return cursor;
  }
  const bool isCall = mapping->kind == ObjectKind::kProcedure;
  // A call's text is left to Signature below; converting it here as well would count its foreign
  // characters twice.
  std::vector<std::string> lines = isCall ? std::vector<std::string>() : Lines(b, node, "text");
  StrukObject* box = Insert(b, cursor, mapping->kind);
  if (box == nullptr) return cursor;
  ObjectRecord& r = box->record;
  r.textRotated = Rotated(node);
  if (kind == "forever") {
    Store(b, r.text, {kEndless});
  } else if (ForFields* loop = r.ForPart()) {
    // A counting loop shows the element's text in its second text, so the rotation moves there too
    // and the first text is left empty.
    Store(b, loop->text2, lines);
    loop->text2Rotated = r.textRotated;
    r.textRotated = false;
    Store(b, r.text, {});
  } else if (isCall) {
    NsdSignature call = Signature(node);
    // Recorded after conversion and cutting, in the form in which structogram names and the
    // folder's index are compared.
    b.calls.push_back(Name(b, call.name));
    *r.Name() = b.calls.back();
    const std::vector<std::string> arguments = Converted(b, std::move(call.arguments));
    Store(b, r.text, arguments);
    // Also the parameters, which source generation puts into the call.
    if (!arguments.empty()) Store(b, *r.Parameters(), arguments);
  } else if (mapping->kind == ObjectKind::kExit) {
    // The first line is the name the box shows, unless it is too long for one.
    std::string name;
    if (!lines.empty() && lines[0].size() <= kNameLength) {
      name = lines[0];
      lines.erase(lines.begin());
    }
    *r.Name() = name;
    Store(b, r.text, lines);
  } else {
    Store(b, r.text, lines);
  }
  if (mapping->body != nullptr) {
    // The loop's first child is the place holder of its body; it stays when the file has no
    // elements for it.
    ReadSequence(b, Child(node, mapping->body), box->firstChild);
  } else if (mapping->kind == ObjectKind::kIf) {
    // The first column is the yes branch and its right neighbour the no branch. Reading starts
    // below each column's head, which itself must stay.
    StrukObject* yes = box->firstChild;
    StrukObject* no = yes != nullptr ? yes->rightColumn : nullptr;
    if (yes != nullptr) ReadSequence(b, Child(node, "qTrue"), yes->below);
    if (no != nullptr) ReadSequence(b, Child(node, "qFalse"), no->below);
  } else if (mapping->kind == ObjectKind::kParallel) {
    ReadColumns(b, box, Sequences(node, "qPara"), nullptr);
  }
  // The box itself is returned, not the last one inside it, so the next element lands below the
  // whole construct.
  return box;
}

// The elements of a sequence, each below the previous one, starting below `cursor` (a place
// holder is replaced). Returns the last box of the sequence.
StrukObject* ReadSequence(Builder& b, const pugi::xml_node& sequence, StrukObject* cursor) {
  if (!sequence || cursor == nullptr || b.error != kOk) return cursor;
  if (HasColour(sequence)) ++b.dropped.colours;
  // Each nested sequence is one level, and the limit bounds the recursion on a file nested without
  // end. A depth of exactly kNsdMaxNesting is still read; the decrement below runs on both paths.
  if (++b.depth > kNsdMaxNesting) {
    b.error = kNsdTooDeep;
  } else {
    for (pugi::xml_node child = sequence.first_child(); child && b.error == kOk;
         child = child.next_sibling()) {
      if (child.type() == pugi::node_element) cursor = ReadElement(b, child, cursor);
    }
  }
  --b.depth;
  return cursor;
}

ErrorCode Parse(std::string_view bytes, pugi::xml_document& doc) {
  // pugixml detects the file's encoding here and hands out names and values as UTF-8, which the
  // conversion to code page 437 expects.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) return kNsdBadXml;
  return RootElement(doc) ? kOk : kNsdNoDiagram;
}

}  // namespace

bool NsdDropped::Any() const {
  return comments + colours + disabled + tries + foreignCharacters + cutLines + columns +
             unknownElements >
         0;
}

// A new counter must be added here, in Any and in the list of DroppedMessage; otherwise its losses
// go unsummed or unmentioned.
NsdDropped& NsdDropped::operator+=(const NsdDropped& other) {
  comments += other.comments;
  colours += other.colours;
  disabled += other.disabled;
  tries += other.tries;
  foreignCharacters += other.foreignCharacters;
  cutLines += other.cutLines;
  columns += other.columns;
  unknownElements += other.unknownElements;
  return *this;
}

std::string DroppedMessage(const NsdDropped& dropped) {
  if (!dropped.Any()) return {};
  // A literal is split after "\x94" or "\x81" where the next letter is a hexadecimal digit, such
  // as "c" or "b": the compiler would read it as part of the escape. "gek\x81rzte" needs no split.
  const std::pair<const char*, int> items[] = {
      {"Kommentare", dropped.comments},
      {"Farben", dropped.colours},
      {"Deaktivierungen", dropped.disabled},
      {"try-Bl\x94"
       "cke aufgel\x94st",
       dropped.tries},
      {"Zeichen als \"?\"", dropped.foreignCharacters},
      {"gek\x81rzte Zeilen", dropped.cutLines},
      {"Spalten \x81"
       "ber 64",
       dropped.columns},
      {"unbekannte Elemente", dropped.unknownElements},
  };
  std::string message =
      "Nicht \x81"
      "bernommen:";
  std::string line;
  for (const auto& [label, count] : items) {
    if (count == 0) continue;
    std::string item = std::string(label) + ": " + std::to_string(count);
    // Lines hold up to 32 characters, the 2 being the ", " between items. "Kommentare: 3" (13) and
    // "Farben: 2" (9) make 24 and share a line; "Deaktivierungen: 1" (18) would make 44 and starts
    // a new one. A longer item stands alone, uncut.
    if (!line.empty() && line.size() + 2 + item.size() > 32) {
      message += "|" + line;
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + item;
  }
  if (!line.empty()) message += "|" + line;
  return message;
}

NsdReadResult ReadNsd(std::string_view bytes, StrukContext& ctx, StructogramStack& stack,
                      NsdDropped& dropped) {
  NsdReadResult result;
  pugi::xml_document doc;
  result.error = Parse(bytes, doc);
  // Nothing has been inserted yet, so a file that is no diagram leaves the stack as it was.
  if (result.error != kOk) return result;
  const pugi::xml_node diagram = RootElement(doc);
  Builder b{ctx, dropped, result.calls};

  StrukObject* last = stack.stackHead;
  while (last != nullptr && last->below != nullptr) last = last->below;
  // The new root is inserted below an existing structogram, so an empty stack cannot take one.
  if (last == nullptr) {
    result.error = kNsdBoxNotCreated;
    return result;
  }
  ErrorCode code = kOk;
  StrukObject* root = InsertBelow(ctx, last, ObjectKind::kRoot, code);
  if (root == nullptr) {
    result.error = code != kOk ? code : kNsdBoxNotCreated;
    return result;
  }
  // Set before the content is read: an error further on still returns the root of the partly read
  // structogram.
  result.root = root;
  result.mainProgram = std::strcmp(diagram.attribute("type").value(), "program") == 0;
  if (HasColour(diagram)) ++dropped.colours;

  ObjectRecord& r = root->record;
  NsdSignature header = Signature(diagram);
  *r.Name() = Name(b, header.name);
  if (header.hasArguments || !header.arguments.empty()) {
    Store(b, *r.Parameters(), Converted(b, std::move(header.arguments)));
  }
  // The diagram's description is the text the structogram shows below its name.
  Store(b, r.text, Lines(b, diagram, "comment"));
  // The root's first child is the place holder that the first element replaces.
  ReadSequence(b, Child(diagram, "children"), root->firstChild);
  result.error = b.error;
  return result;
}

bool ReadNsdName(std::string_view bytes, std::string& name) {
  pugi::xml_document doc;
  // On failure `name` is left untouched, and the folder's index skips the file.
  if (Parse(bytes, doc) != kOk) return false;
  const std::vector<std::string> lines = ParseNsdLines(RootElement(doc).attribute("text").value());
  // As ReadNsd names the structogram.
  name = Utf8ToCp437(ParseNsdSignature(lines).name).substr(0, kNameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return true;
}

}  // namespace zelm
