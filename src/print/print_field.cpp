// The banded one-bit print field (see print_field.h).
#include "print/print_field.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zelm {
namespace {

// These kinds get bands padded to a multiple of eight columns and one work line; a width of 100
// gives bands of 104 bytes and a work line of (99 / 8 + 3) * 8 = 120 bytes.
bool ByteRows(PrinterKind kind) { return kind == PrinterKind::kLaser || IsRasterImageKind(kind); }

}  // namespace

// Compares by subtraction because used_ + bytes could wrap around; a refusal leaves used_
// unchanged.
bool PrintField::Take(std::size_t bytes) {
  if (bytes > memoryLimit || used_ > memoryLimit - bytes) return false;
  used_ += bytes;
  return true;
}

void PrintField::Allocate(PrinterKind kind, int width, int height) {
  if (allocated_) return;
  if (width <= 0 || height <= 0) return;
  used_ = 0;
  const std::size_t w = std::size_t(width);
  bandBytes_ = ByteRows(kind) ? (w + 7) / 8 * 8 : w + 1;
  std::size_t workCount = 0, workBytes = 0;
  if (ByteRows(kind)) {
    workCount = 1;
    workBytes = ((w - 1) / 8 + 3) * 8;
  } else if (kind == PrinterKind::kNeedle9) {
    workCount = 3;
    workBytes = w + 1;
  }
  // Runs before width_ and rows_ are set, so they stay 0 and pixel access ignores every point.
  auto release = [&] {
    work_.clear();
    bands_.clear();
    used_ = 0;
    bandBytes_ = 0;
  };
  try {
    // Work lines and the band table are taken before the bands, so a shortage of memory costs rows
    // first.
    for (std::size_t i = 0; i < workCount; ++i) {
      if (!Take(workBytes)) return release();
      work_.emplace_back(workBytes, 0);
    }
    const int count = (height - 1) / 8 + 1;
    if (!Take(std::size_t(count) * sizeof(void*))) return release();
    bands_.resize(std::size_t(count));
    int made = 0;
    // A band that cannot be had ends the loop instead of releasing the field. For height 100 the
    // table has 13 entries; if only 5 bands are made, rows_ is 40, bandCount_ stays 13 and the
    // other entries stay empty.
    for (; made < count; ++made) {
      if (!Take(bandBytes_)) break;
      try {
        bands_[made].assign(bandBytes_, 0);
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    if (made == 0) return release();
    bandCount_ = count;
    rows_ = made * 8;
    width_ = width;
    allocated_ = true;
  } catch (const std::bad_alloc&) {
    release();
  }
}

void PrintField::Free() {
  // clear() already frees the bands; shrink_to_fit asks for the table's own storage back.
  bands_.clear();
  bands_.shrink_to_fit();
  work_.clear();
  work_.shrink_to_fit();
  allocated_ = false;
  width_ = 0;
  rows_ = 0;
  bandCount_ = 0;
  bandBytes_ = 0;
  used_ = 0;
}

void PrintField::Clear(std::uint8_t value) {
  for (auto& b : bands_)
    if (!b.empty()) std::fill_n(b.begin(), std::min<std::size_t>(b.size(), width_), value);
}

namespace {

// Applies op with `bits` to n bytes from p, eight at a time where it can.
template <typename Op>
void ApplyRun(std::uint8_t* p, std::size_t n, std::uint8_t bits, Op op) {
  // The multiplication copies bits into all eight bytes (0xF0 becomes 0xF0F0...F0), so byte order
  // does not matter; memcpy permits an unaligned p.
  const std::uint64_t wide = std::uint64_t(bits) * 0x0101010101010101ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, p + i, sizeof v);
    v = op(v, wide);
    std::memcpy(p + i, &v, sizeof v);
  }
  for (; i < n; ++i) p[i] = std::uint8_t(op(std::uint64_t(p[i]), wide) & 0xFF);
}

}  // namespace

void PrintField::ApplyRect(FieldOp op, int x0, int y0, int x1, int y1) {
  // Clipping to rows_, not to the height asked for, keeps the loop off empty bands. Without a
  // field x1 becomes -1 and the call returns.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, rows_ - 1);
  if (x0 > x1 || y0 > y1) return;
  const std::size_t n = std::size_t(x1 - x0 + 1);
  for (int k = y0 >> 3; k <= y1 >> 3; ++k) {
    // The rows of band k inside the rectangle as bits (row 8k is bit 7).
    const int top = std::max(y0 - 8 * k, 0), bottom = std::min(y1 - 8 * k, 7);
    // Rows 3 to 12 give 0x1F in band 0 (top 3, bottom 7) and 0xF8 in band 1 (top 0, bottom 4); the
    // cast drops the bits shifted above bit 7.
    const auto bits = std::uint8_t((0xFF >> top) & (0xFF << (7 - bottom)));
    std::uint8_t* p = bands_[std::size_t(k)].data() + x0;
    if (n == 1) {
      // A vertical run: one byte a band.
      switch (op) {
        case FieldOp::kSet:
          *p |= bits;
          break;
        case FieldOp::kClear:
          *p &= std::uint8_t(~bits);
          break;
        case FieldOp::kInvert:
          *p ^= bits;
          break;
      }
      continue;
    }
    switch (op) {
      case FieldOp::kSet:
        ApplyRun(p, n, bits, [](std::uint64_t v, std::uint64_t b) { return v | b; });
        break;
      case FieldOp::kClear:
        ApplyRun(p, n, bits, [](std::uint64_t v, std::uint64_t b) { return v & ~b; });
        break;
      case FieldOp::kInvert:
        ApplyRun(p, n, bits, [](std::uint64_t v, std::uint64_t b) { return v ^ b; });
        break;
    }
  }
}

}  // namespace zelm
