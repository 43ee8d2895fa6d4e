#pragma once
// SmdInput: a structogram file opened for reading, held in memory, with the reader's line
// counter and text-line mode. It hands out the three kinds of lines the format has:
// - keyword lines: empty lines skipped, then leading control characters (codes below 32)
//   removed, so that a line of control characters only reads as an empty keyword line;
// - value lines of "NAME": the next line as it is, leading control characters removed;
// - text lines: the next line as it is; leading control characters are removed only in the
//   mode for files written before the global attribute block existed.
// Lines end with CR LF or LF; a line keeps at most 255 characters (the rest of it is skipped).
// At the end of the file a keyword or value read yields "END", and so does the very last line.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

inline constexpr std::size_t kMaxFileLineLength = 255;

class SmdInput {
 public:
  SmdInput() = default;
  explicit SmdInput(std::string bytes) { Open(std::move(bytes)); }

  // Starts reading `bytes` from the beginning; the line counter is 0 and text lines are kept as
  // they are. A ^Z at the very end (the DOS end-of-file mark) is dropped.
  void Open(std::string bytes);
  // Releases the contents; afterwards the input is at its end.
  void Close();

  bool AtEnd() const { return pos_ >= data_.size(); }
  // Lines read since Open, empty lines included: the number of the line read last.
  int LineCounter() const { return lineCounter_; }

  std::string_view ReadKeywordLine();
  std::string_view ReadValueLine();
  // False when there is no further line, or when the line read is the last of the file (the
  // end of the file ends a text; that line is not taken).
  bool ReadTextLine(std::string_view& line);

  // The keyword line read last, as it was returned (for the reader's error box).
  std::string_view LastKeywordLine() const { return lastKeyword_; }

  // Text-line mode: remove leading control characters from text lines.
  bool stripTextControls = false;

 private:
  std::string_view RawLine();

  std::string data_;
  std::size_t pos_ = 0;
  int lineCounter_ = 0;
  std::string_view lastKeyword_;
};

// Reads a whole regular file into `bytes`; the platform's file number (2 = not found, 5 = not a
// regular file, 8 = too large, 100 = read fault) when that fails.
ErrorCode ReadFileBytes(const std::string& path, std::string& bytes);
// The same for a structogram file, which may be as large as memory allows (8 only beyond the
// platform's bound of program files or when memory runs out).
ErrorCode ReadStructogramFileBytes(const std::string& path, std::string& bytes);

// Leading characters below 32 removed (blanks stay).
std::string_view StripLeadingControls(std::string_view s);

}  // namespace zelm
