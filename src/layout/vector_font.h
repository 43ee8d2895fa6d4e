#pragma once
// VectorFont: the loaded stroked font (.CHR), kept whole in one heap block of the file's size,
// and LoadFont, which reads and checks a font file. Measuring and drawing (vector_text.h) read
// the offset, width and stroke tables in place. Beyond the checks of the file layout, every table
// position read from the file is checked against the block at load time (a damaged file is
// refused with 2004), and a character's strokes are never read past the end of the block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/error_code.h"
#include "model/heap.h"

namespace zelm {

// Error numbers of the vector font.
enum FontError : ErrorCode {
  kFontNoMemory = 2001,    // not enough free memory for the font file
  kFontCannotOpen = 2002,  // the font file cannot be opened (or read)
  kFontNoTextEnd = 2003,   // no end-of-text byte 26 within the first 128 bytes
  kFontBadSize = 2004,     // header size + data size differ from the file size, or a table of
                           // the font lies outside the file
  kFontTooLarge = 2005,    // the file is larger than kFontMaxFileSize bytes
};

inline constexpr std::size_t kFontMaxFileSize = 30000;
inline constexpr std::size_t kFontTextHeaderSearch = 128;  // where byte 26 must appear
inline constexpr std::size_t kFontDescriptionMax = 70;
inline constexpr unsigned char kFontTab = 9;

// One heap block holding a font file; released to the heap it came from.
class FontBlock {
 public:
  FontBlock() = default;
  FontBlock(const FontBlock&) = delete;
  FontBlock& operator=(const FontBlock&) = delete;
  FontBlock(FontBlock&& other) noexcept { *this = std::move(other); }
  FontBlock& operator=(FontBlock&& other) noexcept;
  ~FontBlock() { Free(); }

  // A block of `bytes` bytes from `heap`, or false when the heap cannot give it.
  bool Allocate(Heap& heap, std::size_t bytes);
  void Free();

  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  Heap* heap_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

struct VectorFont {
  std::string fileName;      // the path last loaded successfully; empty while nothing is loaded
  bool loaded = false;       // false: every measuring and drawing operation does nothing
  std::string description1;  // the first two text lines of the file, at most 70 characters
  std::string description2;
  std::string fontName;  // the 4-character internal name
  int count = 0;         // number of characters
  int first = 0;         // code of the first character
  int top = 0;           // base line to the top of capitals, font units
  int bottom = 0;        // base line to the bottom of descenders (negative)
  int tabUnit = 0;       // the largest advance width among the characters 'A' .. '_'
  FontBlock block;
  std::size_t offsetsAt = 0;  // positions of the tables in the block
  std::size_t widthsAt = 0;
  std::size_t strokesAt = 0;

  // The font height H in font units.
  int Height() const { return top - bottom + 1; }
  // The advance width of a character in font units; a code outside the font takes the width of
  // the font's first character (whose strokes it is also drawn with). 0 for an empty font.
  int Width(unsigned char code) const;
  // The stroke bytes of a character, from its first stroke to the end of the block; a code
  // outside the font gives the strokes of the first character. Every character inside the font,
  // the last two included, has its own strokes. Empty for an empty font.
  std::span<const std::uint8_t> Strokes(unsigned char code) const;
};

// Loads the font file at `path` into `font`. The path is opened as given: a caller that looks
// for a data file regardless of case resolves the name first (Files::FindDataFile). Loading the
// file that is already loaded does nothing and gives 0. On any failure the font is left not
// loaded, with no file name, so that a later load of the same path reads the file again.
ErrorCode LoadFont(VectorFont& font, std::string_view path, Heap& heap = SystemHeap());

}  // namespace zelm
