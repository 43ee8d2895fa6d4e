#pragma once
// PCX image files: the 128-byte header of a one-bit black-and-white picture and the run-length
// encoding of its lines. The rows come from the print field, complemented, so a 0 bit is black;
// bit 7 of a byte is the leftmost pixel. The encoder only produces bytes; the print job hands
// them to the output channel.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zelm {

inline constexpr int kPcxHeaderSize = 128;

// Bytes of one encoded PCX line: (width - 1) div 8 + 1, made even.
int PcxBytesPerLine(int imageWidth);

struct PcxEncoder {
  std::array<std::uint8_t, kPcxHeaderSize> header{};
  int bytesPerLine = 0;
  int height = 0;
  // Bytes of the current line already emitted.
  int linePosition = 0;
};

// Fills the header for an image of width × height pixels at the two resolutions in dots per
// inch, and resets the line position. False when the picture cannot be described by the
// header's 16-bit fields (wider or higher than 65 535 pixels, or empty).
bool PreparePcxHeader(PcxEncoder& pcx, int imageWidth, int imageHeight, int horizontalDpi,
                      int verticalDpi);

// Appends the encoding of the first bytesPerLine bytes of line to out (missing bytes count as
// 0). Runs never reach across lines.
void EncodePcxLine(PcxEncoder& pcx, std::span<const std::uint8_t> line, std::string& out);

}  // namespace zelm
