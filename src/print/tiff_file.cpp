// The TIFF header, byte by byte.
#include "print/tiff_file.h"

#include <algorithm>
#include <string_view>

namespace zelm {
namespace {

// Builds the fixed TIFF header in memory. The constants lay out its regions back to back:
// directory, offset of the next directory, two resolutions, software text. PrepareTiffHeader fills
// them through HeaderWriter, which stores numbers low byte first at absolute offsets, and relies
// on the array starting out as zeros.
constexpr int kDirectoryOffset = 8;
constexpr int kEntryCount = 13;
constexpr int kNextDirectoryOffset = 166;
constexpr int kXResolutionOffset = 170;
constexpr int kYResolutionOffset = 178;
constexpr int kSoftwareOffset = 186;
constexpr int kSoftwareSize = kTiffHeaderSize - kSoftwareOffset;
// The characters and the closing zero byte.
constexpr std::string_view kSoftware =
    "Zelm - Struktogramm-Editor: 1-Bit-TIFF-Bild aus dem Druckfeld, Zelm";
// The view's size leaves out the closing zero: 254 - 186 = 68 bytes are reserved, 67 of them
// characters.
static_assert(kSoftware.size() == kSoftwareSize - 1);
// 8 + 2 bytes of entry count + 13 entries of 12 bytes = 166. A new entry moves this and all
// offsets after it.
static_assert(kDirectoryOffset + 2 + 13 * 12 == kNextDirectoryOffset);

enum TiffType : std::uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

class HeaderWriter {
 public:
  explicit HeaderWriter(std::array<std::uint8_t, kTiffHeaderSize>& h) : h_(h) {}
  void Put16(int offset, std::uint32_t v) {
    h_[offset] = static_cast<std::uint8_t>(v & 0xFF);
    h_[offset + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  void Put32(int offset, std::uint32_t v) {
    Put16(offset, v & 0xFFFF);
    Put16(offset + 2, v >> 16);
  }
  void Entry(int index, std::uint16_t tag, TiffType type, std::uint32_t count,
             std::uint32_t value) {
    // Entry 3, for example, starts at 8 + 2 + 36 = 46.
    const int at = kDirectoryOffset + 2 + index * 12;
    Put16(at, tag);
    Put16(at + 2, type);
    Put32(at + 4, count);
    if (type == kShort)
      Put16(at + 8, value);  // the other two bytes stay 0
    else
      Put32(at + 8, value);
  }

 private:
  std::array<std::uint8_t, kTiffHeaderSize>& h_;
};

}  // namespace

// Rounds up to whole bytes: widths 1 to 8 give 1, width 9 gives 2.
int TiffBytesPerRow(int imageWidth) { return (imageWidth - 1) / 8 + 1; }

std::array<std::uint8_t, kTiffHeaderSize> PrepareTiffHeader(int imageWidth, int imageHeight,
                                                            int horizontalDpi, int verticalDpi) {
  std::array<std::uint8_t, kTiffHeaderSize> h{};
  HeaderWriter w(h);
  h[0] = h[1] = 'I';
  w.Put16(2, 42);
  w.Put32(4, kDirectoryOffset);
  w.Put16(kDirectoryOffset, kEntryCount);
  // The sizes are LONG fields: the whole value is written, which for sizes up to 32 767 is the
  // same as a 16-bit number extended to 32 bits.
  const auto width = static_cast<std::uint32_t>(std::max(imageWidth, 0));
  // Negative sizes become 0 first; cast directly, they would turn into huge unsigned numbers.
  const auto height = static_cast<std::uint32_t>(std::max(imageHeight, 0));
  // TIFF wants the entries in ascending order of their tags, so a new one has to go in at its
  // place and the later indexes move up.
  w.Entry(0, 254, kLong, 1, 0);                              // NewSubfileType
  w.Entry(1, 256, kLong, 1, width);                          // ImageWidth
  w.Entry(2, 257, kLong, 1, height);                         // ImageLength
  w.Entry(3, 258, kShort, 1, 1);                             // BitsPerSample
  w.Entry(4, 259, kShort, 1, 1);                             // Compression: none
  w.Entry(5, 262, kShort, 1, 1);                             // Photometric: 0 is black
  w.Entry(6, 273, kLong, 1, kTiffHeaderSize);                // StripOffsets
  w.Entry(7, 277, kShort, 1, 1);                             // SamplesPerPixel
  // The full height as rows per strip makes the picture a single strip.
  w.Entry(8, 278, kLong, 1, height);                         // RowsPerStrip
  // A RATIONAL takes eight bytes and does not fit the entry's four-byte value field, so the entry
  // holds the offset of the number.
  w.Entry(9, 282, kRational, 1, kXResolutionOffset);         // XResolution
  w.Entry(10, 283, kRational, 1, kYResolutionOffset);        // YResolution
  w.Entry(11, 296, kShort, 1, 2);                            // ResolutionUnit: inch
  w.Entry(12, 305, kAscii, kSoftwareSize, kSoftwareOffset);  // Software
  w.Put32(kNextDirectoryOffset, 0);
  // Numerator, then denominator 1: 300 dpi is stored as 300/1.
  w.Put32(kXResolutionOffset, static_cast<std::uint32_t>(horizontalDpi));
  w.Put32(kXResolutionOffset + 4, 1);
  w.Put32(kYResolutionOffset, static_cast<std::uint32_t>(verticalDpi));
  w.Put32(kYResolutionOffset + 4, 1);
  // Copies the characters only; the closing zero at offset 253 is there from the initialisation.
  std::copy(kSoftware.begin(), kSoftware.end(), h.begin() + kSoftwareOffset);
  return h;
}

}  // namespace zelm
