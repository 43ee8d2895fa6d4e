// The real program in a real X window: Xvfb, SDL's x11 driver and input events sent by xdotool
// (tests/app/xvfb_smoke.sh does the driving). Checks what the X server shows and that Alt+X ends
// the program with exit code 0. Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/zelm_fixture.h"
#include "platform/png_image.h"

namespace zelm {
namespace {

using test::TempDir;

std::uint32_t BigEndian32(const std::string& data, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(data[at + i]);
  return v;
}

// The rectangle (x, y, width, height) of an XWD screen dump of 24-bit true colour in 32-bit
// pixels, as Xvfb writes it.
bool ReadXwdRect(const std::string& path, int x, int y, int width, int height, RgbImage& out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string data = content.str();
  if (data.size() < 100) return false;
  const std::uint32_t headerSize = BigEndian32(data, 0);
  const int screenWidth = static_cast<int>(BigEndian32(data, 16));
  const int screenHeight = static_cast<int>(BigEndian32(data, 20));
  const bool lsbFirst = BigEndian32(data, 28) == 0;
  const std::uint32_t bitsPerPixel = BigEndian32(data, 44);
  const std::uint32_t bytesPerLine = BigEndian32(data, 48);
  const std::uint32_t colours = BigEndian32(data, 76);
  if (bitsPerPixel != 32 || x + width > screenWidth || y + height > screenHeight) return false;
  const std::size_t start = headerSize + 12u * colours;
  if (data.size() < start + std::size_t{bytesPerLine} * screenHeight) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const std::size_t at = start + std::size_t{bytesPerLine} * (y + row) + 4u * (x + col);
      const auto b = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + i]));
      };
      const std::uint32_t pixel =
          lsbFirst ? (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0)) : BigEndian32(data, at);
      out.pixels[static_cast<std::size_t>(row) * width + col] = pixel & 0xFFFFFF;
    }
  }
  return true;
}

TEST(XWindow, ZelmDrawsItsScreenTakesRealInputAndEndsWithZero) {
  TempDir dir;
  const std::string script = std::string(ZELM_TEST_SOURCE_DIR) + "/xvfb_smoke.sh";
  const std::string command = "'" + script + "' '" + test::ProgramPath() + "' '" + dir.str() +
                              "' > '" + dir.str() + "smoke.log' 2>&1; echo $? > '" + dir.str() +
                              "smoke-status.txt'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream statusFile(dir.path() / "smoke-status.txt");
  int smokeStatus = -1;
  statusFile >> smokeStatus;
  std::ifstream logFile(dir.path() / "smoke.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), {});
  if (smokeStatus == 77) GTEST_SKIP() << log;
  ASSERT_EQ(smokeStatus, 0) << log;
  SCOPED_TRACE(log);

  int x = 0, y = 0, width = 0, height = 0;
  std::ifstream window(dir.path() / "window.txt");
  window >> x >> y >> width >> height;
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);

  RgbImage start;
  ASSERT_TRUE(ReadXwdRect(dir.str() + "screen-start.xwd", x, y, width, height, start));
  WritePng(dir.str() + "screen-start.png", start);
  // The editor screen: a white palette tile on the grey surface, the cyan title strip, the white
  // workspace, the waste bin's tile in the bottom row.
  EXPECT_EQ(start.At(10, 10), 0xFFFFFFu);
  EXPECT_EQ(start.At(1, 200), 0xAAAAAAu);
  EXPECT_EQ(start.At(100, 8), 0x00AAAAu);
  EXPECT_EQ(start.At(300, 300), 0xFFFFFFu);
  EXPECT_EQ(start.At(41, 444), 0xFFFFFFu);

  // After the click on the waste bin the hint box stands in the middle of the workspace.
  RgbImage hint;
  ASSERT_TRUE(ReadXwdRect(dir.str() + "screen-hint.xwd", x, y, width, height, hint));
  EXPECT_NE(hint.At(200, 230), 0xFFFFFFu);
  EXPECT_EQ(hint.At(10, 10), 0xFFFFFFu);

  // Enter closes it and the workspace is whole again.
  RgbImage closed;
  ASSERT_TRUE(ReadXwdRect(dir.str() + "screen-closed.xwd", x, y, width, height, closed));
  EXPECT_EQ(closed.At(200, 230), 0xFFFFFFu);
  EXPECT_EQ(closed.At(300, 300), 0xFFFFFFu);
  EXPECT_EQ(closed.At(10, 10), 0xFFFFFFu);

  std::ifstream titleFile(dir.path() / "title.txt");
  std::string title;
  std::getline(titleFile, title);
  EXPECT_EQ(title, "OHNENAME.SMD - Zelm");

  int rx = 0, ry = 0, rw = 0, rh = 0;
  std::ifstream resized(dir.path() / "window-resized.txt");
  resized >> rx >> ry >> rw >> rh;
  EXPECT_EQ(rw, 800);
  EXPECT_EQ(rh, 600);
  RgbImage big;
  if (rw == 800 && rh == 600 &&
      ReadXwdRect(dir.str() + "screen-resized.xwd", rx, ry, rw, rh, big)) {
    WritePng(dir.str() + "screen-resized.png", big);
    const int ox = (800 - 640) / 2, oy = (600 - 480) / 2;
    EXPECT_EQ(big.At(5, 5), 0x00AAAAu) << "the frame colour around the picture";
    EXPECT_EQ(big.At(ox + 10, oy + 10), 0xFFFFFFu) << "the palette tile, unscaled, centred";
    EXPECT_EQ(big.At(ox + 1, oy + 200), 0xAAAAAAu);
    EXPECT_EQ(big.At(ox + 100, oy + 8), 0x00AAAAu);
    EXPECT_EQ(big.At(ox + 300, oy + 300), 0xFFFFFFu);
  } else {
    ADD_FAILURE() << "no picture of the resized window";
  }

  std::ifstream status(dir.path() / "status.txt");
  int exitCode = -1;
  status >> exitCode;
  EXPECT_EQ(exitCode, 0) << log;
}

}  // namespace
}  // namespace zelm
