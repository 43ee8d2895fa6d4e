#pragma once
// PrintField: the one-bit raster that the drawing code draws a structogram into for raster
// devices. It is held in bands of eight rows; band k holds rows 8k .. 8k+7, the byte at column x
// has row 8k in bit 7. Bands are allocated one by one, so that under a memory shortage a field
// with fewer rows than asked still exists and the print job works in strips of `rows` rows.
// Work lines are scratch lines of the output step. Rectangles (the runs of horizontal and
// vertical lines) are filled a band at a time, clipped once instead of dot by dot.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "settings/records/printer_kind.h"

namespace zelm {

// What a pixel operation does to the dots it touches.
enum class FieldOp { kSet, kClear, kInvert };

class PrintField {
 public:
  // Builds the field for a device kind (band and work-line sizes depend on it). Does nothing
  // when a field exists. The whole field gives way when the work lines, the band table or band 0
  // cannot be had; later bands that cannot be had only shorten it.
  void Allocate(PrinterKind kind, int width, int height);
  void Free();
  // Fills `width` bytes of every band.
  void Clear(std::uint8_t value);

  bool allocated() const { return allocated_; }
  int width() const { return width_; }
  int rows() const { return rows_; }
  int bandCount() const { return bandCount_; }
  std::size_t bandBytes() const { return bandBytes_; }
  // Band k, or nullptr for a band that is not allocated.
  std::uint8_t* band(int k) {
    return k >= 0 && k < int(bands_.size()) && !bands_[k].empty() ? bands_[k].data() : nullptr;
  }
  const std::uint8_t* band(int k) const {
    return k >= 0 && k < int(bands_.size()) && !bands_[k].empty() ? bands_[k].data() : nullptr;
  }
  std::size_t workLineCount() const { return work_.size(); }
  std::vector<std::uint8_t>& workLine(std::size_t i) { return work_[i]; }

  // Pixel access in field coordinates; points outside are ignored.
  void Set(int x, int y) { Apply(FieldOp::kSet, x, y); }
  void ClearPixel(int x, int y) { Apply(FieldOp::kClear, x, y); }
  void Invert(int x, int y) { Apply(FieldOp::kInvert, x, y); }
  bool Get(int x, int y) const {
    return Inside(x, y) && (bands_[std::size_t(y >> 3)][std::size_t(x)] & (0x80 >> (y & 7)));
  }
  void Apply(FieldOp op, int x, int y) {
    if (!Inside(x, y)) return;
    std::uint8_t& b = bands_[std::size_t(y >> 3)][std::size_t(x)];
    const auto bit = std::uint8_t(0x80 >> (y & 7));
    switch (op) {
      case FieldOp::kSet:
        b |= bit;
        break;
      case FieldOp::kClear:
        b &= std::uint8_t(~bit);
        break;
      case FieldOp::kInvert:
        b ^= bit;
        break;
    }
  }
  // Every dot of columns x0 .. x1 and rows y0 .. y1 (both included), clipped to the field.
  void ApplyRect(FieldOp op, int x0, int y0, int x1, int y1);
  // Whether any dot of the rectangle lies in the field.
  bool Touches(int x0, int y0, int x1, int y1) const {
    return x1 >= 0 && y1 >= 0 && x0 < width_ && y0 < rows_ && x0 <= x1 && y0 <= y1;
  }

  // Bytes the field may take in all; tests lower it to show a memory shortage.
  std::size_t memoryLimit = std::numeric_limits<std::size_t>::max();

 private:
  bool Take(std::size_t bytes);
  bool Inside(int x, int y) const {
    return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(rows_);
  }

  bool allocated_ = false;
  int width_ = 0;
  int rows_ = 0;
  int bandCount_ = 0;
  std::size_t bandBytes_ = 0;
  std::size_t used_ = 0;
  std::vector<std::vector<std::uint8_t>> bands_;
  std::vector<std::vector<std::uint8_t>> work_;
};

}  // namespace zelm
