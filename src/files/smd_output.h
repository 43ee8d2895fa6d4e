#pragma once
// SmdOutput: a structogram file opened for writing. Lines are collected in memory and handed to
// a sink (the open file) in large blocks; without a sink they stay in memory. Each line ends
// with CR LF. The first failure of the sink is kept; everything written after it is dropped, so
// that the writer can stop at the first object whose lines did not reach the file.
#include <ostream>
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

class SmdSink {
 public:
  // Writes all bytes; 0 or the platform's file number of the failure.
  virtual ErrorCode Write(std::string_view bytes) = 0;

 protected:
  ~SmdSink() = default;
};

// A sink over a stream opened in binary mode; a failed write gives 101.
class StreamSink final : public SmdSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  ErrorCode Write(std::string_view bytes) override;

 private:
  std::ostream& out_;
};

class SmdOutput {
 public:
  SmdOutput() = default;
  explicit SmdOutput(SmdSink& sink) : sink_(&sink) {}
  SmdOutput(const SmdOutput&) = delete;
  SmdOutput& operator=(const SmdOutput&) = delete;

  void Line(std::string_view text);
  void Line(std::string_view head, std::string_view tail);  // head and tail on one line
  void RealLine(double value);                              // the 23-character number form

  // Hands everything collected to the sink; the first error of the sink (0 if none).
  ErrorCode Flush();
  ErrorCode Error() const { return error_; }
  // The collected bytes (all of them when there is no sink).
  const std::string& Bytes() const { return buffer_; }

 private:
  void FlushIfFull();

  SmdSink* sink_ = nullptr;
  std::string buffer_;
  ErrorCode error_ = kOk;
  // Most sizes are equal; the last number's text is kept.
  double lastReal_ = 0.0;
  std::string lastRealText_;
};

}  // namespace zelm
