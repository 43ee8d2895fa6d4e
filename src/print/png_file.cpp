// The PNG writer over libpng. libpng reports its own failures by a long jump; every call into it
// sits in a function that sets the jump target and holds no object with a destructor, and the
// sink's failures are kept, not thrown, so that nothing unwinds through libpng.
#include "print/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "print/print_job.h"

namespace zelm {

struct PngWriter::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Png() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

struct PngCallbacks {
  static void Write(png_structp png, png_bytep data, png_size_t length) {
    auto* w = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (w->error_ != kOk) return;
    w->error_ = w->sink_(std::string_view(reinterpret_cast<const char*>(data), length));
  }
  static void Flush(png_structp) {}
  static void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void Warning(png_structp, png_const_charp) {}
};

namespace {

bool StartFile(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_uint_32 xPerMetre, png_uint_32 yPerMetre) {
  if (setjmp(png_jmpbuf(png))) return false;
  // A long structogram makes a picture of millions of rows: the format allows 2^31 - 1 either
  // way, and libpng's guard of a million (meant for reading unknown files) would refuse it.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, xPerMetre, yPerMetre, PNG_RESOLUTION_METER);
  // One-bit rows gain nothing from filters; a fast level keeps large pictures quick, and
  // runs of white compress well at any level.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  return true;
}

bool PutRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool EndFile(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

}  // namespace

std::uint32_t PixelsPerMetre(int dotsPerInch) {
  return dotsPerInch <= 0 ? 0u : std::uint32_t((dotsPerInch * 10000LL + 127) / 254);
}

PngWriter::PngWriter() = default;
PngWriter::~PngWriter() = default;

ErrorCode PngWriter::Begin(Sink sink, int width, int height, int horizontalDpi, int verticalDpi) {
  sink_ = std::move(sink);
  error_ = kOk;
  rowsWritten_ = 0;
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0) return error_ = kPictureNotWritten;
  png_ = std::make_unique<Png>();
  png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngCallbacks::Error,
                                      &PngCallbacks::Warning);
  if (png_->png == nullptr) return error_ = kPictureNotWritten;
  png_->info = png_create_info_struct(png_->png);
  if (png_->info == nullptr) return error_ = kPictureNotWritten;
  png_set_write_fn(png_->png, this, &PngCallbacks::Write, &PngCallbacks::Flush);
  row_.assign((std::size_t(width) + 7) / 8, 0xFF);
  if (!StartFile(png_->png, png_->info, png_uint_32(width), png_uint_32(height),
                 PixelsPerMetre(horizontalDpi), PixelsPerMetre(verticalDpi)) &&
      error_ == kOk)
    error_ = kPictureNotWritten;
  return error_;
}

ErrorCode PngWriter::WriteRow(const std::uint8_t* row, std::size_t bytes) {
  if (error_ != kOk || png_ == nullptr || rowsWritten_ >= height_) return error_;
  const std::size_t n = std::min(bytes, row_.size());
  std::memcpy(row_.data(), row, n);
  std::fill(row_.begin() + std::ptrdiff_t(n), row_.end(), std::uint8_t(0xFF));
  if (!PutRow(png_->png, row_.data()) && error_ == kOk) error_ = kPictureNotWritten;
  ++rowsWritten_;
  return error_;
}

ErrorCode PngWriter::Finish() {
  if (png_ == nullptr) return error_ == kOk ? kPictureNotWritten : error_;
  std::fill(row_.begin(), row_.end(), std::uint8_t(0xFF));
  while (error_ == kOk && rowsWritten_ < height_) {
    if (!PutRow(png_->png, row_.data())) error_ = kPictureNotWritten;
    ++rowsWritten_;
  }
  if (error_ == kOk && !EndFile(png_->png, png_->info)) error_ = kPictureNotWritten;
  png_.reset();
  return error_;
}

}  // namespace zelm
