// Loading a stroked font file: the whole file goes into one heap block; the text header (two
// description lines ending in byte 26), the file header behind it (header size, name, data size)
// and the font header (count, first code, stroke offset, top, bottom, then the offset and width
// tables) are read from the block, and every position is checked to lie inside it.
#include "layout/vector_font.h"

#include <algorithm>

#include "platform/files.h"

namespace zelm {
namespace {

constexpr unsigned char kTextEnd = 26;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kLineFeed = 10;
constexpr std::size_t kSignatureSize = 4;
constexpr std::size_t kFontHeaderSize = 16;

unsigned ReadU16(const std::uint8_t* at) { return at[0] | (unsigned(at[1]) << 8); }

int ReadS8(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

// The text from `pos` up to the next carriage return (or `end`), at most kFontDescriptionMax
// characters kept; `pos` is left on the carriage return or on `end`.
std::string ReadDescription(const std::uint8_t* data, std::size_t& pos, std::size_t end) {
  std::string text;
  while (pos < end && data[pos] != kCarriageReturn) {
    if (text.size() < kFontDescriptionMax) text.push_back(static_cast<char>(data[pos]));
    ++pos;
  }
  return text;
}

void MarkNotLoaded(VectorFont& font) {
  font.loaded = false;
  font.fileName.clear();
}

ErrorCode Refuse(VectorFont& font, ErrorCode code) {
  font.block.Free();
  font.count = 0;
  return code;
}

}  // namespace

FontBlock& FontBlock::operator=(FontBlock&& other) noexcept {
  if (this != &other) {
    Free();
    heap_ = std::exchange(other.heap_, nullptr);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

bool FontBlock::Allocate(Heap& heap, std::size_t bytes) {
  Free();
  if (bytes == 0) return true;
  void* block = heap.Allocate(bytes);
  if (block == nullptr) return false;
  heap_ = &heap;
  data_ = static_cast<std::uint8_t*>(block);
  size_ = bytes;
  return true;
}

void FontBlock::Free() {
  if (data_ != nullptr) heap_->Release(data_, size_);
  heap_ = nullptr;
  data_ = nullptr;
  size_ = 0;
}

int VectorFont::Width(unsigned char code) const {
  if (count == 0) return 0;
  int index = (code < first || code >= first + count) ? 0 : code - first;
  return block.data()[widthsAt + index];
}

std::span<const std::uint8_t> VectorFont::Strokes(unsigned char code) const {
  if (count == 0) return {};
  int index = (code < first || code >= first + count) ? 0 : code - first;
  std::size_t at = strokesAt + ReadU16(block.data() + offsetsAt + 2 * index);
  return {block.data() + at, block.size() - at};
}

ErrorCode LoadFont(VectorFont& font, std::string_view path, Heap& heap) {
  if (font.loaded && !font.fileName.empty() && font.fileName == path) return kOk;
  MarkNotLoaded(font);

  // Only a regular file, read without blocking: a pipe or a device in its place is refused.
  std::string bytes;
  const ErrorCode read = Files().ReadRegularFile(path, bytes, kFontMaxFileSize);
  if (read == kDosNotEnoughMemory) return kFontTooLarge;
  if (read != kOk) return kFontCannotOpen;
  const std::size_t size = bytes.size();

  font.block.Free();
  if (heap.Available() < size || !font.block.Allocate(heap, size))
    return Refuse(font, kFontNoMemory);
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(font.block.data()));
  const std::uint8_t* data = font.block.data();

  std::size_t searchEnd = std::min(size, kFontTextHeaderSearch);
  std::size_t textEnd = std::find(data, data + searchEnd, kTextEnd) - data;
  if (textEnd == searchEnd) return Refuse(font, kFontNoTextEnd);
  // Header size (2 bytes), name (4) and data size (2) follow the end-of-text byte.
  if (textEnd + 9 > size) return Refuse(font, kFontBadSize);
  std::size_t headerSize = ReadU16(data + textEnd + 1);
  std::string fontName(reinterpret_cast<const char*>(data + textEnd + 3), 4);
  std::size_t dataSize = ReadU16(data + textEnd + 7);
  if (headerSize + dataSize != size) return Refuse(font, kFontBadSize);

  if (headerSize + kFontHeaderSize > size) return Refuse(font, kFontBadSize);
  const std::uint8_t* header = data + headerSize;
  int count = header[1];
  int first = header[4];
  std::size_t strokesAt = headerSize + ReadU16(header + 5);
  std::size_t offsetsAt = headerSize + kFontHeaderSize;
  std::size_t widthsAt = offsetsAt + 2 * static_cast<std::size_t>(count);
  if (widthsAt + count > size || strokesAt > size) return Refuse(font, kFontBadSize);
  // Every character needs at least one whole stroke (its end mark) inside the file.
  for (int i = 0; i < count; ++i)
    if (strokesAt + ReadU16(data + offsetsAt + 2 * i) + 2 > size) return Refuse(font, kFontBadSize);

  font.fontName = std::move(fontName);
  font.count = count;
  font.first = first;
  font.top = ReadS8(header[8]);
  font.bottom = ReadS8(header[10]);
  font.offsetsAt = offsetsAt;
  font.widthsAt = widthsAt;
  font.strokesAt = strokesAt;

  std::size_t pos = std::min(kSignatureSize, textEnd);
  font.description1 = ReadDescription(data, pos, textEnd);
  if (pos < textEnd) ++pos;
  if (pos < textEnd && data[pos] == kLineFeed) ++pos;
  font.description2 = ReadDescription(data, pos, textEnd);

  font.tabUnit = 0;
  for (unsigned char code = 'A'; code <= '_'; ++code)
    font.tabUnit = std::max(font.tabUnit, font.Width(code));
  font.loaded = true;
  font.fileName = std::string(path);
  return kOk;
}

}  // namespace zelm
