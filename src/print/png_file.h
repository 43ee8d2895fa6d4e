#pragma once
// PNG image files: a one-bit grey picture (0 is black, bit 7 of a byte the leftmost pixel), the
// densities of the driver as its physical resolution, written row by row through libpng while
// the print field is sent band by band, so that a picture of any height never needs more than
// the field in memory. The bytes go to a sink (the print job's redirection file).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

class PngWriter {
 public:
  using Sink = std::function<ErrorCode(std::string_view bytes)>;

  PngWriter();
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Writes the signature and the header of a width × height picture; the densities in dots per
  // inch become pixels per metre. The sink's first error, or 1007 when libpng fails.
  ErrorCode Begin(Sink sink, int width, int height, int horizontalDpi, int verticalDpi);
  // One row of `bytes` bytes, complemented print-field bits (1 white). A shorter row is padded
  // white; rows after the last one of the picture are dropped.
  ErrorCode WriteRow(const std::uint8_t* row, std::size_t bytes);
  // Pads the rows the field did not send with white and ends the file.
  ErrorCode Finish();

  int rowsWritten() const { return rowsWritten_; }

 private:
  struct Png;
  std::unique_ptr<Png> png_;
  Sink sink_;
  ErrorCode error_ = kOk;
  int width_ = 0;
  int height_ = 0;
  int rowsWritten_ = 0;
  std::vector<std::uint8_t> row_;

  friend struct PngCallbacks;
};

// Pixels per metre of a density in dots per inch.
std::uint32_t PixelsPerMetre(int dotsPerInch);

}  // namespace zelm
