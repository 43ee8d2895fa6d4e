#pragma once
// SourceOutput: the line being built while source code is generated, with the indentation level
// and the output primitives that end lines, convert tabs and remove outdent markers. Ended lines
// go to a sink (the open file) in large blocks, each ended by a line feed; the first failure of
// the sink is kept and stops everything after it.
#include <string>
#include <string_view>

#include "files/smd_output.h"
#include "model/error_code.h"

namespace zelm {

// Put into the line by "\<": the indentation step before it goes when the marker is processed.
inline constexpr char kOutdentMarker = '\x7F';
// Lines longer than this are ended before more text is appended.
inline constexpr std::size_t kOutputLineChars = 255;

class SourceOutput {
 public:
  // convertTabs: every tab becomes tabWidth blanks (the SPACEs answer).
  SourceOutput(SmdSink* sink, bool convertTabs, int tabWidth);
  SourceOutput(const SourceOutput&) = delete;
  SourceOutput& operator=(const SourceOutput&) = delete;

  // Appends text; a line that would reach 256 characters is ended first.
  ErrorCode AppendOutput(std::string_view text);
  // Appends text, writes the line and starts the next one with the indentation.
  ErrorCode EndOutputLine(std::string_view text);
  // Removes the outdent markers, each with the indentation step in front of it.
  void ProcessOutdents();
  // Hands the ended lines to the sink; the first error of the sink.
  ErrorCode Flush();

  const std::string& Line() const { return line_; }
  void SetLine(std::string line) { line_ = std::move(line); }
  std::size_t LineLength() const { return line_.size(); }
  // Characters of the indentation one level stands for: a tab, or tabWidth blanks.
  int IndentUnit() const { return convertTabs_ ? tabWidth_ : 1; }
  bool ConvertTabs() const { return convertTabs_; }
  // Everything ended so far that has not been handed to a sink (all of it without one).
  const std::string& Pending() const { return buffer_; }

  int indentLevel = 0;

 private:
  ErrorCode WriteLine();

  SmdSink* sink_;
  bool convertTabs_;
  int tabWidth_;
  std::string line_;
  std::string buffer_;
  ErrorCode error_ = kOk;
};

}  // namespace zelm
