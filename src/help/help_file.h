#pragma once
// The help file: a plain text file of lines in code page 437 with three kinds of marker lines.
// "TOPIC_START" (a whole line) opens the topic index, whose lines are the topic names up to a line
// that begins with "TOPIC_END"; "TOPIC" (a whole line) opens a topic whose name is the next line
// and whose text runs to a line that begins with "TOPIC_END"; inside a topic a line that begins
// with "MD" breaks the page and is not shown. HelpFile reads it line by line, cutting lines at
// 255 characters, so a file of any length or bytes is read in bounded memory.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

inline constexpr const char* kHelpFileName = "Zelm.HLP";
inline constexpr int kHelpPageLines = 24;

inline constexpr std::string_view kTopicMarker = "TOPIC";
inline constexpr std::string_view kIndexStartMarker = "TOPIC_START";
inline constexpr std::string_view kTopicEndMarker = "TOPIC_END";
inline constexpr std::string_view kPageBreakMarker = "MD";

bool IsTopicEnd(std::string_view line);
bool IsPageBreak(std::string_view line);

// Why a page of a topic ended.
enum class PageEnd {
  kFull,       // 24 lines shown; the topic goes on on the next page
  kPageBreak,  // a line beginning with "MD"
  kTopicEnd,   // a line beginning with "TOPIC_END"
  kFileEnd,    // the file ended
};

struct HelpPage {
  std::vector<std::string> lines;
  PageEnd end = PageEnd::kFull;
};

class HelpFile {
 public:
  HelpFile() = default;
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;
  ~HelpFile() { Close(); }

  // kOk, or the DOS number of the failure (2 when there is no such file).
  ErrorCode Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The next line without its line end, cut to 255 characters; false at the end of the file.
  bool ReadLine(std::string& line);

  // Reads on to the line after "TOPIC" + name; false at the end of the file.
  bool FindTopic(std::string_view name);
  // Reads on past "TOPIC_START" and collects the names up to "TOPIC_END" or the end of the file;
  // false when there is no "TOPIC_START".
  bool ReadIndex(std::vector<std::string>& names);
  // The next page of the topic being read.
  HelpPage ReadPage();

 private:
  std::FILE* file_ = nullptr;
};

// The help file in the program directory, found regardless of case when the exact name is
// missing.
std::string HelpFilePath(std::string_view programDirectory);

}  // namespace zelm
