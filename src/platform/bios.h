#pragma once
// The few BIOS facts the program reads: the 8 x 8 character patterns of code page 437 (what the
// video BIOS hands out and the table of the graphics characters 128-255), the equipment word and
// the video mode byte. The patterns are generated at build time from a Debian console font.
#include <array>
#include <cstdint>

namespace zelm {

using CharPattern = std::array<std::uint8_t, 8>;  // one byte per row from the top, MSB leftmost
using CharacterSet = std::array<CharPattern, 256>;

// All 256 characters of code page 437.
const CharacterSet& BiosCharacterSet();
// True: the patterns of the characters 128-255 are available (a PC's interrupt vector 1Fh).
inline constexpr bool kGraphicsCharactersAvailable = true;

// Equipment word: bits 4-5 = 10b, a colour adapter at B800h (never a monochrome one).
inline constexpr std::uint16_t kEquipmentWord = 0x0022;
inline constexpr bool IsMonochromeAdapter(std::uint16_t equipmentWord) {
  return (equipmentWord & 0x30) == 0x30;
}

// The writable bits of the BIOS data area that the program touches.
struct BiosData {
  std::uint16_t equipmentWord = kEquipmentWord;
  std::uint8_t videoModeByte = 0x12;
};

}  // namespace zelm
