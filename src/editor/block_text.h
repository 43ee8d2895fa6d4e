#pragma once
// Block operations on a stretch of stored lines, as plain strings: copying the text between two
// positions, removing it, and inserting copied lines at a position. The editor takes the lines a
// block command touches out of the text, works on them here, checks the result and only then
// writes it back, so a refused or failed command leaves the text as it was.
#include <functional>
#include <string>
#include <vector>

namespace zelm {

// A place in the lines: the line's index and a 0-based offset in the stored (compressed) line.
// An offset beyond the end stands for the blanks that padding would add there.
struct TextPosition {
  int line = 0;
  int position = 0;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// The characters from `from` up to, not including, `to` (from < to). A span within one line
// gives one piece padded with blanks to the span's width; a longer span gives the first line's
// part from `from`, the lines between whole and the last line's part before `to`. The lines
// between stop early (the last line's part still follows) when `memoryLow(bytesCopied)` says so.
std::vector<std::string> CopySpan(const std::vector<std::string>& lines, TextPosition from,
                                  TextPosition to,
                                  const std::function<bool(std::size_t)>& memoryLow = {});

// Removes the text from `from` up to `to`: the first line keeps its part before `from` (padded
// with blanks up to it) followed by the last line's part from `to`.
void DeleteSpan(std::vector<std::string>& lines, TextPosition from, TextPosition to);

// Inserts pieces at `at` (the line padded with blanks up to it): the first piece continues the
// line, the further pieces become lines of their own and the rest of the line follows the last
// piece. Gives the position just after the inserted text.
TextPosition InsertSpan(std::vector<std::string>& lines, TextPosition at,
                        const std::vector<std::string>& pieces);

// The part of a line before a position (padded with blanks up to it) and the part from it on.
std::string PartBefore(const std::string& line, int position);
std::string PartFrom(const std::string& line, int position);

}  // namespace zelm
