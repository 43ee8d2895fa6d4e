// Builds stroked-font files in the layout the vector font reads, for tests.
#include "font_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace zelm::testing {
namespace {

// Stores the low byte first, so 0x0160 becomes 60 01. Bits above the sixteenth are dropped, and
// the caller must have sized the buffer to hold at + 1.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> BuildFontFile(const FixtureFont& font) {
  std::string text = "PK\b\b" + font.description1 + "\r\n" + font.description2 + "\r\n";
  text.push_back('\x1A');
  std::size_t at = text.size();
  std::vector<std::uint8_t> out(text.begin(), text.end());
  // The eight bytes after the 0x1A mark take the header size (2), the name (4) and the data size
  // (2). They must exist before the writes below.
  out.resize(std::max(font.headerSize, at + 8), 0);
  Put16(out, at, font.headerSize);
  for (std::size_t i = 0; i < 4 && i < font.name.size(); ++i) out[at + 2 + i] = font.name[i];

  std::size_t count = font.glyphs.size();
  std::vector<std::uint8_t> strokes;
  std::vector<std::size_t> offsets;
  for (const FixtureGlyph& g : font.glyphs) {
    offsets.push_back(strokes.size());
    for (const FixtureStroke& s : g.strokes) {
      // The two bits of the operation are split over the top bits of the x and y bytes; the
      // coordinates keep seven bits in two's complement. A kMove to (5, -3) gives 0x85 0x7D.
      strokes.push_back(static_cast<std::uint8_t>(((s.op >> 1) << 7) | (s.x & 0x7F)));
      strokes.push_back(static_cast<std::uint8_t>(((s.op & 1) << 7) | (s.y & 0x7F)));
    }
    strokes.push_back(0);
    strokes.push_back(0);
  }
  // Sixteen fixed bytes, then a two-byte stroke offset per glyph, then a one-byte width per glyph.
  // Two glyphs make 22 bytes, with offsets at 16 and 18 and widths at 20 and 21.
  std::vector<std::uint8_t> header(16 + 3 * count, 0);
  header[0] = '+';
  Put16(header, 1, count);
  header[4] = static_cast<std::uint8_t>(font.first);
  Put16(header, 5, header.size());
  header[8] = static_cast<std::uint8_t>(font.top);
  header[10] = static_cast<std::uint8_t>(font.bottom);
  for (std::size_t i = 0; i < count; ++i) {
    Put16(header, 16 + 2 * i, offsets[i]);
    header[16 + 2 * count + i] = static_cast<std::uint8_t>(font.glyphs[i].width);
  }
  out.resize(font.headerSize);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), strokes.begin(), strokes.end());
  // Filled in last, since the data size counts the font header and the strokes appended just
  // above.
  Put16(out, at + 6, out.size() - font.headerSize);
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "font";
  // Names of parameterized tests contain slashes, which would otherwise split the directory name
  // into nested directories.
  for (char& c : name)
    if (c == '/') c = '_';
  path_ = std::filesystem::temp_directory_path() /
          ("zelm-" + name + "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zelm::testing
