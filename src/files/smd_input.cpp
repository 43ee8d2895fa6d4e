// Lines are views into the file contents; nothing is copied while reading.
#include "files/smd_input.h"

#include <cstring>

#include "platform/files.h"

namespace zelm {

namespace {

constexpr std::string_view kEndKeyword = "END";
constexpr char kDosEndOfFile = 26;

}  // namespace

std::string_view StripLeadingControls(std::string_view s) {
  // The cast matters where char is signed: a code page 437 letter such as 0x99 would be negative
  // there, count as below 32 and be removed.
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 32) ++i;
  return s.substr(i);
}

void SmdInput::Open(std::string bytes) {
  data_ = std::move(bytes);
  while (!data_.empty() && data_.back() == kDosEndOfFile) data_.pop_back();
  pos_ = 0;
  lineCounter_ = 0;
  lastKeyword_ = {};
  stripTextControls = false;
}

void SmdInput::Close() {
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
  // The old view pointed into the storage released above. The line counter keeps its value, so it
  // can still be read after closing.
  lastKeyword_ = kEndKeyword;
}

// Callers test AtEnd first, because the counter goes up even when nothing is left to read.
std::string_view SmdInput::RawLine() {
  ++lineCounter_;
  const char* begin = data_.data() + pos_;
  const std::size_t rest = data_.size() - pos_;
  const void* newline = rest == 0 ? nullptr : std::memchr(begin, '\n', rest);
  std::size_t length = rest;
  if (newline != nullptr) {
    length = static_cast<std::size_t>(static_cast<const char*>(newline) - begin);
    pos_ += length + 1;
  } else {
    pos_ += length;
  }
  // The CR goes before the cut, so 255 characters plus CR LF come back whole. pos_ already stands
  // behind the full line, so the end of a 300-character line does not turn up as the next line.
  if (length > 0 && begin[length - 1] == '\r') --length;
  if (length > kMaxFileLineLength) length = kMaxFileLineLength;
  return {begin, length};
}

std::string_view SmdInput::ReadKeywordLine() {
  std::string_view line;
  do {
    if (AtEnd()) return lastKeyword_ = kEndKeyword;
    line = RawLine();
  } while (line.empty());
  // Only truly empty lines are passed over: a line of control characters reads as an empty
  // keyword line, which between structograms is allowed and anywhere else is no keyword.
  line = StripLeadingControls(line);
  // Tested again after the read: the file's last line moves pos_ to the end, so "END" is returned
  // whatever that line holds.
  return lastKeyword_ = AtEnd() ? kEndKeyword : line;
}

std::string_view SmdInput::ReadValueLine() {
  if (AtEnd()) return kEndKeyword;
  std::string_view line = StripLeadingControls(RawLine());
  return AtEnd() ? kEndKeyword : line;
}

bool SmdInput::ReadTextLine(std::string_view& line) {
  if (AtEnd()) {
    line = {};
    return false;
  }
  line = RawLine();
  if (stripTextControls) line = StripLeadingControls(line);
  // The line is filled in even when the result is false; ReadText uses this to recognise a
  // "TEXTEND" that is both its first line and the file's last.
  return !AtEnd();
}

ErrorCode ReadFileBytes(const std::string& path, std::string& bytes) {
  return Files().ReadRegularFile(path, bytes);
}

ErrorCode ReadStructogramFileBytes(const std::string& path, std::string& bytes) {
  return Files().ReadRegularFile(path, bytes, Files::kMaxProgramFileBytes);
}

}  // namespace zelm
