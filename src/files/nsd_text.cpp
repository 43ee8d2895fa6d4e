// Quoted line lists of Structorizer text attributes (see nsd_text.h).
#include "files/nsd_text.h"

namespace zelm {
namespace {

// Appends a line, split at the line breaks it holds; carriage returns go.
void AddLine(std::vector<std::string>& lines, std::string_view line) {
  std::string current;
  for (const char c : line) {
    if (c == '\n') {
      lines.push_back(std::move(current));
      // The move leaves the string valid but with unspecified content, so it is cleared before the
      // next part gathers in it.
      current.clear();
    } else if (c != '\r') {
      current += c;
    }
  }
  // Runs even when nothing was gathered, so each call adds at least one line: an empty text gives
  // one empty line, and a text ending in a line break gives an empty line after it.
  lines.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> ParseNsdLines(std::string_view value) {
  std::vector<std::string> lines;
  if (value.empty()) return lines;
  // Commas do not split here: a, b comes back as one line. Only the very first character is
  // tested, so a value with a blank before its first quote also lands here and keeps its quotes.
  if (value.front() != '"') {
    AddLine(lines, value);
    return lines;
  }
  std::size_t i = 0;
  while (i < value.size()) {
    std::string line;
    // Only looks ahead for a quote. Where none follows the blanks, i has not moved and the blanks
    // stay in the line.
    std::size_t start = i;
    while (start < value.size() && value[start] == ' ') ++start;
    if (start < value.size() && value[start] == '"') {
      i = start;
      ++i;
      while (i < value.size()) {
        if (value[i] == '"') {
          if (i + 1 < value.size() && value[i + 1] == '"') {
            line += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        line += value[i++];
      }
    }
    // Anything up to the next comma belongs to the line, so that nothing is lost.
    while (i < value.size() && value[i] != ',') line += value[i++];
    AddLine(lines, line);
    if (i < value.size()) {
      ++i;  // the comma
      // A comma at the very end stands for one more, empty line, which the loop would miss because
      // i has already reached the end.
      if (i == value.size()) lines.emplace_back();
    }
  }
  return lines;
}

std::string FormatNsdLines(const std::vector<std::string>& lines) {
  if (lines.empty() || (lines.size() == 1 && lines[0].empty())) return {};
  std::string value;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) value += ',';
    value += '"';
    for (const char c : lines[k]) {
      if (c == '"') value += '"';
      value += c;
    }
    value += '"';
  }
  return value;
}

}  // namespace zelm

namespace zelm {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

NsdSignature ParseNsdSignature(const std::vector<std::string>& lines) {
  NsdSignature signature;
  if (lines.empty()) return signature;
  const std::string& first = lines[0];
  const std::size_t open = first.find('(');
  if (open == std::string::npos) {
    signature.name = Trim(first);
    signature.arguments.assign(lines.begin() + 1, lines.end());
    return signature;
  }
  signature.name = Trim(std::string_view(first).substr(0, open));
  signature.hasArguments = true;
  signature.arguments.push_back(first.substr(open + 1));
  signature.arguments.insert(signature.arguments.end(), lines.begin() + 1, lines.end());
  // Taken after the insert, which may move the elements. At most one parenthesis goes: f(g(x))
  // leaves g(x), and f() leaves one empty argument line.
  std::string& last = signature.arguments.back();
  if (!last.empty() && last.back() == ')') last.pop_back();
  return signature;
}

std::vector<std::string> FormatNsdSignature(std::string_view name,
                                            const std::vector<std::string>* arguments) {
  std::vector<std::string> lines;
  if (arguments == nullptr) {
    lines.emplace_back(name);
    return lines;
  }
  lines = *arguments;
  if (lines.empty()) lines.emplace_back();
  // Counted before the name's own parenthesis is put in front. "x: real): real" gives -1 and gets
  // no closing one; "a)" also gives -1 but ends in one, so another is added for the parser to take
  // away.
  int depth = 0;
  for (const std::string& line : lines) {
    for (const char c : line) {
      if (c == '(') ++depth;
      if (c == ')') --depth;
    }
  }
  // Left out only where the reader would not take one away either.
  const bool closes = depth >= 0 || (!lines.back().empty() && lines.back().back() == ')');
  lines[0] = std::string(name) + "(" + lines[0];
  if (closes) lines.back() += ')';
  return lines;
}

}  // namespace zelm
