// The banded one-bit print field (see print_field.h).
#include "print/print_field.h"

#include <algorithm>
#include <new>

namespace zelm {
namespace {

bool ByteRows(PrinterKind kind) {
  return kind == PrinterKind::kLaser || IsRasterImageKind(kind);
}

}  // namespace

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
  auto release = [&] {
    work_.clear();
    bands_.clear();
    used_ = 0;
    bandBytes_ = 0;
  };
  try {
    for (std::size_t i = 0; i < workCount; ++i) {
      if (!Take(workBytes)) return release();
      work_.emplace_back(workBytes, 0);
    }
    const int count = (height - 1) / 8 + 1;
    if (!Take(std::size_t(count) * sizeof(void*))) return release();
    bands_.resize(std::size_t(count));
    int made = 0;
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

void PrintField::Set(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= rows_) return;
  bands_[y / 8][x] |= std::uint8_t(0x80 >> (y % 8));
}

void PrintField::ClearPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= rows_) return;
  bands_[y / 8][x] &= std::uint8_t(~(0x80 >> (y % 8)));
}

void PrintField::Invert(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= rows_) return;
  bands_[y / 8][x] ^= std::uint8_t(0x80 >> (y % 8));
}

bool PrintField::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= rows_) return false;
  return bands_[y / 8][x] & (0x80 >> (y % 8));
}

}  // namespace zelm
