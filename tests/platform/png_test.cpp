// The headless picture: palette colours, the pointer on top, and the PNG written through
// libpng and read back.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"

namespace zelm {
namespace {

// Reads a PNG with libpng's own low-level reader, independent of ReadPng.
bool ReadRgbRows(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // With null error handlers libpng uses its default one, which jumps back to the setjmp below
  // instead of returning an error.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  w = int(png_get_image_width(png, info));
  h = int(png_get_image_height(png, info));
  // Only noted here; the picture is still read, and the caller gets false if it was not 8-bit RGB.
  const bool rgb8 =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  rgb.assign(std::size_t(w) * h * 3, 0);
  std::vector<png_bytep> rows(h);
  // The row pointers point into rgb, so it must not be resized until png_read_image has filled it.
  for (int y = 0; y < h; ++y) rows[y] = rgb.data() + std::size_t(y) * w * 3;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return rgb8;
}

TEST(HeadlessPicture, PngHoldsPaletteColoursAndThePointer) {
  auto p = MakeHeadlessPlatform(std::nullopt, GraphicsMode{kEga, 1, 64, 48, 16, 7292});
  p->graphics.SetFillStyle(kSolidFill, 1);
  p->graphics.Bar(0, 0, 63, 47);
  // The bar is already drawn, so this passes only if colours are looked up when the picture is
  // made, not when it is drawn.
  p->graphics.SetPalette(1, 12);  // entry 1 now shows light red
  p->mouse.Reset();
  p->mouse.SetPosition(20, 10);
  p->mouse.Show();
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path =
      std::filesystem::temp_directory_path() / ("zelm_png_" + std::to_string(getpid()) + ".png");
  ASSERT_EQ(p->display.WriteScreenshot(path.string(), p->graphics, p->mouse), kOk);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadRgbRows(path.string(), w, h, rgb));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 48);
  auto at = [&](int x, int y) {
    // Three bytes per pixel, row by row: (21, 12) in a picture 64 wide starts at (12 * 64 + 21) *
    // 3 = 2367.
    const std::size_t i = (std::size_t(y) * w + x) * 3;
    return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
  };
  EXPECT_EQ(at(0, 0), 0xFF5555u);
  EXPECT_EQ(at(63, 47), 0xFF5555u);
  // The default arrow: black outline at its tip, white inside (palette entry 15).
  EXPECT_EQ(at(20, 10), 0x000000u);
  EXPECT_EQ(at(21, 12), 0xFFFFFFu);
  // Ten pixels right of the tip the arrow has ended and the bar shows again.
  EXPECT_EQ(at(30, 10), 0xFF5555u);
  RgbImage image;
  ASSERT_EQ(ReadPng(path.string(), image), kOk);
  // PNG is lossless, so the file must match the composed screen exactly.
  EXPECT_EQ(image, ComposeScreen(p->graphics, p->mouse));
  std::filesystem::remove(path);
}

TEST(HeadlessPicture, WriteErrorsAreReported) {
  RgbImage image{2, 2, {0, 0, 0, 0}};
  // The same missing directory gives path-not-found on writing but file-not-found on reading.
  EXPECT_EQ(WritePng("/nonexistent-dir/x.png", image), kDosPathNotFound);
  RgbImage back;
  EXPECT_EQ(ReadPng("/nonexistent-dir/x.png", back), kDosFileNotFound);
}

TEST(DisplayScale, FitsTheDesktopAndHonoursTheOverride) {
  // The tighter direction decides: 1920x1080 holds 640x480 three times across but only 2.25 times
  // down, so the scale is 2. An override of "3" wins even though 1440 rows do not fit, while "0"
  // and "abc" fall back to the computed scale.
  struct Case {
    int w, h, dw, dh;
    const char* env;
    int scale;
  } cases[] = {{640, 480, 1920, 1080, nullptr, 2}, {640, 480, 3840, 2160, nullptr, 4},
               {640, 480, 800, 600, nullptr, 1},   {640, 480, 640, 480, nullptr, 1},
               {640, 480, 1920, 1080, "3", 3},     {640, 480, 1920, 1080, "0", 2},
               {640, 480, 1920, 1080, "abc", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ChooseScale(c.w, c.h, c.dw, c.dh, c.env), c.scale)
        << c.dw << " " << (c.env ? c.env : "");
  // The results match height * 10000 / ratio, rounded: 3500000 / 7292 is 479.98, which must give
  // 480 and not 479.
  EXPECT_EQ(DisplayHeight(640, 350, 7292), 480) << "EGA pixels are tall";
  EXPECT_EQ(DisplayHeight(720, 348, 6444), 540);
  EXPECT_EQ(DisplayHeight(640, 480, 10000), 480);
}

TEST(DisplayScale, PictureTakesTheLargestWholeFactorCentred) {
  struct Case {
    // shown is the height the picture should appear to have. For 350 rows shown as 480, doubling
    // the width asks for 960 rows, and the nearest whole multiple is 3 * 350 = 1050, leaving (1080
    // - 1050) / 2 = 15 above.
    int w, h, shown, ww, wh;
    PictureRect rect;
  } cases[] = {
      {640, 480, 480, 1920, 1080, {320, 60, 1280, 960}},  // twice, centred
      {640, 480, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 480, 1279, 959, {319, 239, 640, 480}},   // just short of twice
      {640, 480, 480, 300, 200, {-170, -140, 640, 480}},  // never below 1
      {1024, 768, 768, 1920, 1080, {448, 156, 1024, 768}},
      {640, 350, 480, 1920, 1080, {320, 15, 1280, 1050}},  // tall pixels: 2 wide, 3 high
      {640, 350, 480, 700, 400, {30, 25, 640, 350}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitPicture(c.w, c.h, c.shown, c.ww, c.wh), c.rect)
        << c.w << "x" << c.h << " in " << c.ww << "x" << c.wh;
}

}  // namespace
}  // namespace zelm
