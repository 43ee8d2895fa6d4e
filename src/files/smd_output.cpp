/*
 * Collects lines in one buffer and passes it to the sink once it holds at least 65536 bytes. The
 * size is tested after a complete line, so a block can be somewhat longer but does not split a
 * line. The remainder reaches the sink only when Flush is called.
 */
#include "files/smd_output.h"

#include <cstring>

#include "files/smd_error.h"
#include "files/smd_real.h"

namespace zelm {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ErrorCode StreamSink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out_ ? kOk : kSmdWriteFault;
}

void SmdOutput::Line(std::string_view text) {
  if (error_ != kOk) return;
  buffer_.append(text);
  buffer_.append(kLineEnd);
  FlushIfFull();
}

void SmdOutput::Line(std::string_view head, std::string_view tail) {
  if (error_ != kOk) return;
  buffer_.append(head);
  buffer_.append(tail);
  buffer_.append(kLineEnd);
  FlushIfFull();
}

// Without the empty() test a first value of 0.0 would match the initial lastReal_ and give an
// empty line.
void SmdOutput::RealLine(double value) {
  // Compared bitwise, so that -0.0 and 0.0 keep their own texts.
  if (lastRealText_.empty() || std::memcmp(&value, &lastReal_, sizeof value) != 0) {
    lastReal_ = value;
    lastRealText_ = FormatSmdReal(value);
  }
  Line(lastRealText_);
}

void SmdOutput::FlushIfFull() {
  if (sink_ != nullptr && buffer_.size() >= kFlushSize) Flush();
}

ErrorCode SmdOutput::Flush() {
  if (sink_ == nullptr || error_ != kOk) return error_;
  if (!buffer_.empty()) {
    error_ = sink_->Write(buffer_);
    // Cleared after a failure too, as the kept error stops further writing.
    buffer_.clear();
  }
  return error_;
}

}  // namespace zelm
