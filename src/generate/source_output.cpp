// The output primitives of source generation (see source_output.h).
#include "generate/source_output.h"

namespace zelm {
namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

}  // namespace

SourceOutput::SourceOutput(SmdSink* sink, bool convertTabs, int tabWidth)
    : sink_(sink), convertTabs_(convertTabs), tabWidth_(tabWidth < 0 ? 0 : tabWidth) {}

ErrorCode SourceOutput::AppendOutput(std::string_view text) {
  std::string converted;
  if (convertTabs_ && text.find('\t') != std::string_view::npos) {
    converted.reserve(text.size() + 16);
    for (char c : text) {
      if (c == '\t') {
        converted.append(static_cast<std::size_t>(tabWidth_), ' ');
      } else {
        converted.push_back(c);
      }
    }
    text = converted;
  }
  // A line holding nothing but its indentation is never ended for length: the text then simply
  // makes a longer line, so that a deep indentation cannot end lines without end.
  if (line_.size() + text.size() > kOutputLineChars &&
      line_.find_first_not_of(std::string_view(" \t\x7F", 3)) != std::string::npos) {
    if (const ErrorCode code = EndOutputLine({}); code != kOk) return code;
  }
  line_.append(text);
  return kOk;
}

ErrorCode SourceOutput::EndOutputLine(std::string_view text) {
  if (!text.empty()) {
    if (const ErrorCode code = AppendOutput(text); code != kOk) return code;
  }
  ProcessOutdents();
  const ErrorCode code = WriteLine();
  line_.clear();
  if (code != kOk) return code;
  if (indentLevel > 0) {
    line_.assign(static_cast<std::size_t>(indentLevel) * static_cast<std::size_t>(IndentUnit()),
                 convertTabs_ ? ' ' : '\t');
  }
  return kOk;
}

void SourceOutput::ProcessOutdents() {
  std::size_t p = line_.find(kOutdentMarker);
  while (p != std::string::npos) {
    std::size_t from = p;
    if (p > 0) {
      if (convertTabs_) {
        const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(tabWidth_), p);
        if (line_.find_first_not_of(' ', p - step) >= p) from = p - step;
      } else if (line_[p - 1] == '\t') {
        from = p - 1;
      }
    }
    line_.erase(from, p + 1 - from);
    p = line_.find(kOutdentMarker, from);
  }
}

ErrorCode SourceOutput::WriteLine() {
  if (error_ != kOk) return error_;
  buffer_.append(line_);
  buffer_.push_back('\n');
  if (buffer_.size() >= kFlushBytes) return Flush();
  return kOk;
}

ErrorCode SourceOutput::Flush() {
  if (error_ != kOk || sink_ == nullptr || buffer_.empty()) return error_;
  error_ = sink_->Write(buffer_);
  buffer_.clear();
  return error_;
}

}  // namespace zelm
