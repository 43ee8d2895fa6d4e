// Copying, removing and inserting spans of text in a stretch of stored lines.
#include "editor/block_text.h"

#include <cassert>

namespace zelm {

// The result is exactly `position` characters long: "abc" gives "ab" for 2 and "abc" plus two
// blanks for 5. The position must not be negative, as the conversion to an unsigned type would
// make it huge.
std::string PartBefore(const std::string& line, int position) {
  const auto pos = static_cast<std::size_t>(position);
  if (pos <= line.size()) return line.substr(0, pos);
  return line + std::string(pos - line.size(), ' ');
}

// A position at or past the end gives an empty string, without padding.
std::string PartFrom(const std::string& line, int position) {
  const auto pos = static_cast<std::size_t>(position);
  return pos < line.size() ? line.substr(pos) : std::string();
}

std::vector<std::string> CopySpan(const std::vector<std::string>& lines, TextPosition from,
                                  TextPosition to,
                                  const std::function<bool(std::size_t)>& memoryLow) {
  assert(from < to);
  std::vector<std::string> pieces;
  if (from.line == to.line) {
    const std::string& line = lines[static_cast<std::size_t>(from.line)];
    // Cutting the end first adds the padding: "abc" from 2 to 5 becomes five characters, then "c"
    // and two blanks.
    pieces.push_back(PartFrom(PartBefore(line, to.position), from.position));
    return pieces;
  }
  pieces.push_back(PartFrom(lines[static_cast<std::size_t>(from.line)], from.position));
  std::size_t copied = pieces.back().size();
  for (int i = from.line + 1; i < to.line; ++i) {
    // Asked before each middle line with the bytes copied so far; an empty function means no
    // limit.
    if (memoryLow && memoryLow(copied)) break;
    pieces.push_back(lines[static_cast<std::size_t>(i)]);
    copied += pieces.back().size();
  }
  const std::string& last = lines[static_cast<std::size_t>(to.line)];
  pieces.push_back(last.substr(0, std::min(last.size(), static_cast<std::size_t>(to.position))));
  return pieces;
}

void DeleteSpan(std::vector<std::string>& lines, TextPosition from, TextPosition to) {
  assert(from < to);
  auto& first = lines[static_cast<std::size_t>(from.line)];
  // The joined line must be built before the erase, which removes the line holding `to`. Within
  // one line the erase range is empty: "abcdef" from 2 to 4 becomes "abef".
  first = PartBefore(first, from.position) +
          PartFrom(lines[static_cast<std::size_t>(to.line)], to.position);
  lines.erase(lines.begin() + from.line + 1, lines.begin() + to.line + 1);
}

TextPosition InsertSpan(std::vector<std::string>& lines, TextPosition at,
                        const std::vector<std::string>& pieces) {
  if (pieces.empty()) return at;
  std::string& line = lines[static_cast<std::size_t>(at.line)];
  // Both parts are copied out before `line` is overwritten.
  const std::string before = PartBefore(line, at.position);
  const std::string rest = PartFrom(line, at.position);
  if (pieces.size() == 1) {
    line = before + pieces.front() + rest;
    return {at.line, static_cast<int>(before.size() + pieces.front().size())};
  }
  line = before + pieces.front();
  lines.insert(lines.begin() + at.line + 1, pieces.begin() + 1, pieces.end());
  const int lastLine = at.line + static_cast<int>(pieces.size()) - 1;
  lines[static_cast<std::size_t>(lastLine)] += rest;
  // Measured on the piece alone, so the position lies before the appended rest.
  return {lastLine, static_cast<int>(pieces.back().size())};
}

}  // namespace zelm
