#pragma once
// TIFF image files: the 254-byte header of an uncompressed one-bit black-and-white picture in
// one strip (little-endian, 0 is black). The rows follow the header unencoded, (width - 1) div 8
// + 1 bytes each, top to bottom.
#include <array>
#include <cstdint>

namespace zelm {

inline constexpr int kTiffHeaderSize = 254;

// Bytes of one TIFF row.
int TiffBytesPerRow(int imageWidth);

// The header of an image of width × height pixels at the two resolutions in dots per inch: the
// thirteen directory entries, the offset of the next directory (0: none; without it readers
// take the resolution for a second directory and fail), the two resolutions and the Software
// text (67 characters and a zero byte), so that the image data starts at offset 254.
std::array<std::uint8_t, kTiffHeaderSize> PrepareTiffHeader(int imageWidth, int imageHeight,
                                                            int horizontalDpi, int verticalDpi);

}  // namespace zelm
