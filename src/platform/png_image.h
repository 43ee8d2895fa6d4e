#pragma once
// PNG files through libpng: the composed picture of the screen (screenshots, golden images of
// the tests) and reading such pictures back.
#include <cstdint>
#include <string>
#include <vector>

#include "model/error_code.h"

namespace zelm {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row-major
  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// kOk, or a DOS error number (kDosPathNotFound, kDosAccessDenied, kDosDiskFull, ...).
ErrorCode WritePng(const std::string& path, const RgbImage& image);
// Reads an 8-bit RGB, RGBA, grey or palette PNG; kDosFileNotFound or kDosReadError on failure.
ErrorCode ReadPng(const std::string& path, RgbImage& image);

}  // namespace zelm
