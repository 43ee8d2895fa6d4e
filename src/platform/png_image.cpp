// PNG reading and writing through libpng's simplified interface.
#include "platform/png_image.h"

#include <png.h>

#include <cstdio>
#include <string>

#include "platform/files.h"

namespace zelm {

ErrorCode WritePng(const std::string& path, const RgbImage& image) {
  // libpng reads width * height * 3 bytes from the buffer built below, so a pixel vector of
  // another length is refused.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
    return kDosInvalidFunction;
  std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // 0x123456 becomes the bytes 0x12, 0x34, 0x56; each cast keeps the low eight bits.
    rgb[3 * i] = std::uint8_t(image.pixels[i] >> 16);
    rgb[3 * i + 1] = std::uint8_t(image.pixels[i] >> 8);
    rgb[3 * i + 2] = std::uint8_t(image.pixels[i]);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  // Encoded in memory first (the size, then the bytes), then put in place through the safe
  // replacement, so that a picture is either complete or not there.
  png_alloc_size_t size = 0;
  // With a null buffer libpng only computes the size. A row stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return kDosInvalidFunction;
  }
  std::string bytes(size, '\0');
  const int ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
  png_image_free(&png);
  if (!ok) return kDosInvalidFunction;
  bytes.resize(size);
  const ErrorCode code = Files().ReplaceFileWith(path, bytes);
  // When writing, "file not found" can only concern the way to the file, so it is reported as a
  // path error.
  return code == kDosFileNotFound ? kDosPathNotFound : code;
}

ErrorCode ReadPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    png_image_free(&png);
    // libpng fails alike for a missing file and a damaged one; this second open tells them apart.
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) return kDosFileNotFound;
    std::fclose(probe);
    return kDosReadError;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return kDosReadError;
  }
  // The caller's image is touched only from here on, so a failed read leaves it as it was.
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels.resize(std::size_t(png.width) * png.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] =
        std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  png_image_free(&png);
  return kOk;
}

}  // namespace zelm
