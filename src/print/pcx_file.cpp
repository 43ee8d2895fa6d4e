// PCX header and run-length encoding. A count byte is 192 + the length of a run (at most 63);
// a single byte below 192 stands for itself, any other byte needs a count byte of 193.
#include "print/pcx_file.h"

#include <algorithm>
#include <string_view>

namespace zelm {
namespace {

constexpr std::uint8_t kMaker = 10;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kRunLengthEncoded = 1;
constexpr int kMaxRun = 63;
constexpr int kPaletteIdentification = 16 + 6;
constexpr std::string_view kIdentification = "Zelm structogram editor, 1-bit PCX image";
static_assert(kIdentification.size() <= 42);

void Put16(std::array<std::uint8_t, kPcxHeaderSize>& h, int offset, int value) {
  h[offset] = static_cast<std::uint8_t>(value & 0xFF);
  h[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void EmitRun(PcxEncoder& pcx, std::uint8_t v, int n, std::string& out) {
  auto emit = [&](int count) {
    // A run is cut at the line's end so that it never continues on the next line.
    count = std::min(count, pcx.bytesPerLine - pcx.linePosition);
    out.push_back(static_cast<char>(192 + count));
    out.push_back(static_cast<char>(v));
    pcx.linePosition += count;
    return count;
  };
  while (n >= kMaxRun + 1) n -= emit(kMaxRun);
  if (n == 1) {
    if (v < 192) {
      out.push_back(static_cast<char>(v));
      ++pcx.linePosition;
    } else {
      emit(1);
    }
  } else if (n >= 2) {
    emit(n);
  }
}

}  // namespace

int PcxBytesPerLine(int imageWidth) {
  int n = (imageWidth - 1) / 8 + 1;
  return n % 2 == 1 ? n + 1 : n;
}

bool PreparePcxHeader(PcxEncoder& pcx, int imageWidth, int imageHeight, int horizontalDpi,
                      int verticalDpi) {
  pcx = PcxEncoder{};
  if (imageWidth < 1 || imageHeight < 1) return false;
  const int bytesPerLine = PcxBytesPerLine(imageWidth);
  if (bytesPerLine * 8 - 1 > 0xFFFF || imageHeight - 1 > 0xFFFF) return false;
  auto& h = pcx.header;
  h[0] = kMaker;
  h[1] = kVersion;
  h[2] = kRunLengthEncoded;
  h[3] = 1;
  Put16(h, 8, bytesPerLine * 8 - 1);
  Put16(h, 10, imageHeight - 1);
  Put16(h, 12, horizontalDpi);
  Put16(h, 14, verticalDpi);
  // Palette: entry 0 black, entry 1 white, then the identification.
  h[19] = h[20] = h[21] = 255;
  std::copy(kIdentification.begin(), kIdentification.end(), h.begin() + kPaletteIdentification);
  h[65] = 1;
  Put16(h, 66, bytesPerLine);
  Put16(h, 68, 0x0BB0);
  pcx.bytesPerLine = bytesPerLine;
  pcx.height = imageHeight;
  pcx.linePosition = 0;
  return true;
}

void EncodePcxLine(PcxEncoder& pcx, std::span<const std::uint8_t> line, std::string& out) {
  auto at = [&](int i) -> std::uint8_t {
    return i < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(i)] : 0;
  };
  pcx.linePosition = 0;
  int i = 0;
  while (i < pcx.bytesPerLine) {
    const std::uint8_t v = at(i);
    int j = i + 1;
    while (j < pcx.bytesPerLine && at(j) == v) ++j;
    EmitRun(pcx, v, j - i, out);
    i = j;
  }
  pcx.linePosition = 0;
}

}  // namespace zelm
