// The PCX and TIFF headers byte by byte and the PCX run-length encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "print/pcx_file.h"
#include "print/tiff_file.h"

namespace zelm {
namespace {

// Little-endian: the low byte comes first, so the bytes 0xB0 0x0B read as 0x0BB0.
int U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
long U32(const std::uint8_t* p) { return U16(p) | (static_cast<long>(U16(p + 2)) << 16); }

// Each char goes through uint8_t before widening, so a count byte such as 206 compares as 206 even
// where char is signed.
std::vector<int> Encode(PcxEncoder& pcx, const std::vector<std::uint8_t>& line) {
  std::string out;
  EncodePcxLine(pcx, line, out);
  std::vector<int> v;
  for (char c : out) v.push_back(static_cast<std::uint8_t>(c));
  return v;
}
// Wraps a braced list in a call, because the preprocessor would split a bare {194, 5} into two
// macro arguments at its comma.
std::vector<int> Bytes(std::initializer_list<int> v) { return v; }

TEST(PcxHeader, FieldsOfA100PixelImage) {
  PcxEncoder pcx;
  ASSERT_TRUE(PreparePcxHeader(pcx, 100, 50, 300, 150));
  const std::uint8_t* h = pcx.header.data();
  EXPECT_EQ(pcx.bytesPerLine, 14);  // 13 made even
  EXPECT_EQ(h[0], 10);
  EXPECT_EQ(h[1], 5);
  EXPECT_EQ(h[2], 1);
  EXPECT_EQ(h[3], 1);
  EXPECT_EQ(U16(h + 4), 0);
  EXPECT_EQ(U16(h + 6), 0);
  // The right edge follows the padded line, not the requested width: 14 bytes * 8 - 1 = 111, where
  // 100 pixels alone would give 99.
  EXPECT_EQ(U16(h + 8), 111);
  EXPECT_EQ(U16(h + 10), 49);
  EXPECT_EQ(U16(h + 12), 300);
  EXPECT_EQ(U16(h + 14), 150);
  for (int i = 16; i < 19; ++i) EXPECT_EQ(h[i], 0) << i;
  for (int i = 19; i < 22; ++i) EXPECT_EQ(h[i], 255) << i;
  EXPECT_NE(h[22], 0);  // the identification text
  EXPECT_EQ(h[64], 0);
  EXPECT_EQ(h[65], 1);
  EXPECT_EQ(U16(h + 66), 14);
  EXPECT_EQ(U16(h + 68), 0x0BB0);
  for (int i = 70; i < 128; ++i) EXPECT_EQ(h[i], 0) << i;
}

TEST(PcxHeader, RefusesSizesTheHeaderCannotHold) {
  PcxEncoder pcx;
  EXPECT_FALSE(PreparePcxHeader(pcx, 0, 10, 300, 300));
  EXPECT_FALSE(PreparePcxHeader(pcx, 10, 70000, 300, 300));
  EXPECT_FALSE(PreparePcxHeader(pcx, 65600, 10, 300, 300));
  // The largest sizes that fit 16-bit edges: 65528 pixels are 8191 bytes, made even 8192, so the
  // last column is 65535; the last of 65536 rows is 65535 too.
  EXPECT_TRUE(PreparePcxHeader(pcx, 65528, 65536, 300, 300));
}

TEST(PcxEncoding, Runs) {
  struct Case {
    int width;
    std::vector<std::uint8_t> line;
    std::vector<int> expected;
  };
  // A count byte is 192 plus the run length, at most 63, so 70 equal bytes split into 63 and 7
  // (255, 199). A single byte below 192 stands alone; from 192 up it would read as a count, so it
  // needs the prefix 193.
  const std::vector<Case> cases = {
      {112, std::vector<std::uint8_t>(14, 255), Bytes({206, 255})},
      {16, {200, 7}, Bytes({193, 200, 7})},
      {16, {100, 100}, Bytes({194, 100})},
      {16, {100, 192}, Bytes({100, 193, 192})},
      {560, std::vector<std::uint8_t>(70, 9), Bytes({255, 9, 199, 9})},
      {512, std::vector<std::uint8_t>(64, 3), Bytes({255, 3, 3})},
      {496, std::vector<std::uint8_t>(62, 250), Bytes({254, 250})},
      {512, std::vector<std::uint8_t>(64, 250), Bytes({255, 250, 193, 250})},
      // A line shorter than bytesPerLine is filled with zero bytes.
      {24, {1}, Bytes({1, 195, 0})},
  };
  for (const Case& c : cases) {
    PcxEncoder pcx;
    ASSERT_TRUE(PreparePcxHeader(pcx, c.width, 1, 100, 100));
    EXPECT_EQ(Encode(pcx, c.line), c.expected) << "width " << c.width;
    // Back at zero after a full line, so the same encoder can take the next one.
    EXPECT_EQ(pcx.linePosition, 0);
  }
}

TEST(PcxEncoding, RunsStopAtTheLineEnd) {
  PcxEncoder pcx;
  ASSERT_TRUE(PreparePcxHeader(pcx, 16, 2, 100, 100));
  // Two lines of equal bytes stay two runs; bytes beyond bytesPerLine are not encoded.
  EXPECT_EQ(Encode(pcx, {5, 5, 5, 5}), Bytes({194, 5}));
  EXPECT_EQ(Encode(pcx, {5, 5}), Bytes({194, 5}));
}

TEST(TiffHeader, ByteByByte) {
  const auto a = PrepareTiffHeader(300, 200, 300, 150);
  const std::uint8_t* h = a.data();
  // Rows are rounded up to whole bytes but not made even: 100 pixels take 13 bytes here and 14 in
  // PCX.
  EXPECT_EQ(TiffBytesPerRow(300), 38);
  EXPECT_EQ(TiffBytesPerRow(100), 13);
  EXPECT_EQ(h[0], 'I');
  EXPECT_EQ(h[1], 'I');
  EXPECT_EQ(U16(h + 2), 42);
  EXPECT_EQ(U32(h + 4), 8);
  EXPECT_EQ(U16(h + 8), 13);
  struct Entry {
    int tag, type;
    long count, value;
  };
  // The offsets follow from the layout: 13 entries of 12 bytes from 10 end at 166, the
  // next-directory offset takes 4, two 8-byte rationals stand at 170 and 178, and 68 bytes of text
  // from 186 put the pixel data at 254.
  const Entry entries[13] = {{254, 4, 1, 0},   {256, 4, 1, 300}, {257, 4, 1, 200}, {258, 3, 1, 1},
                             {259, 3, 1, 1},   {262, 3, 1, 1},   {273, 4, 1, 254}, {277, 3, 1, 1},
                             {278, 4, 1, 200}, {282, 5, 1, 170}, {283, 5, 1, 178}, {296, 3, 1, 2},
                             {305, 2, 68, 186}};
  for (int i = 0; i < 13; ++i) {
    const std::uint8_t* e = h + 10 + 12 * i;
    EXPECT_EQ(U16(e), entries[i].tag) << i;
    EXPECT_EQ(U16(e + 2), entries[i].type) << i;
    EXPECT_EQ(U32(e + 4), entries[i].count) << i;
    // A 16-bit value fills only the first half of the four-byte value field; the rest must be
    // zero.
    if (entries[i].type == 3) {
      EXPECT_EQ(U16(e + 8), entries[i].value) << i;
      EXPECT_EQ(U16(e + 10), 0) << i;
    } else {
      EXPECT_EQ(U32(e + 8), entries[i].value) << i;
    }
  }
  EXPECT_EQ(U32(h + 166), 0);  // no further directory
  // Each resolution is a numerator followed by a denominator of 1.
  EXPECT_EQ(U32(h + 170), 300);
  EXPECT_EQ(U32(h + 174), 1);
  EXPECT_EQ(U32(h + 178), 150);
  EXPECT_EQ(U32(h + 182), 1);
  for (int i = 186; i < 253; ++i) EXPECT_NE(h[i], 0) << i;  // 67 characters
  EXPECT_EQ(h[253], 0);
}

}  // namespace
}  // namespace zelm
