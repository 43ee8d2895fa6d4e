#pragma once
// A small raster for pictures of vector text: a line sink that sets pixels with Bresenham's
// algorithm (pixels outside the raster are dropped), and PNG writing and reading through libpng,
// for golden-image comparisons.
#include <cstdint>
#include <string>
#include <vector>

#include "layout/line_sink.h"

namespace zelm::testing {

class RasterSink final : public LineSink {
 public:
  RasterSink(int width, int height, std::uint8_t background = 255)
      : width_(width), height_(height), pixels_(std::size_t(width) * height, background) {}

  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override;
  TextLayout CurrentTextLayout() const override { return layout; }

  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[std::size_t(y) * width_ + x] = ink;
  }
  std::uint8_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  TextLayout layout;
  std::uint8_t ink = 0;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// An 8-bit grey image.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

bool WritePng(const std::string& path, const GreyImage& image);
bool ReadPng(const std::string& path, GreyImage& image);

}  // namespace zelm::testing
