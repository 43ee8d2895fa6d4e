// Generates the 8 x 8 character patterns of code page 437 as a C++ table from Debian console
// fonts (PSF1 or PSF2, gzip-compressed, with a Unicode table). Each CP437 code is mapped to its
// Unicode code point and its glyph is looked up in the fonts in the order given; a code that no
// font has is composed from a stand-in character (e.g. U+00A0 from the blank). Fails when a
// code stays without a pattern, so the table is always complete.
//
//   bios_font_gen OUTPUT.cpp FONT.psf.gz [FURTHER_FONT.psf.gz ...]
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437_table.h"

namespace {

using Glyph = std::array<std::uint8_t, 8>;

struct Font {
  std::string path;
  std::map<char32_t, Glyph> glyphs;
};

std::optional<std::vector<std::uint8_t>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool ok = n == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return data;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence of a PSF2 Unicode table entry.
char32_t NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& at) {
  const std::uint8_t b = d[at++];
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 7 : extra == 2 ? b & 15 : extra == 1 ? b & 31 : b;
  while (extra-- > 0 && at < d.size()) cp = cp << 6 | (d[at++] & 63);
  return cp;
}

bool LoadFont(const std::string& path, Font& font) {
  auto data = ReadGzip(path);
  if (!data) {
    std::fprintf(stderr, "bios_font_gen: cannot read %s\n", path.c_str());
    return false;
  }
  const auto& d = *data;
  font.path = path;
  std::size_t glyphCount = 0, height = 0, headerSize = 0, glyphBytes = 0, width = 8;
  bool psf2 = false, hasTable = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyphCount = (d[2] & 1) ? 512 : 256;
    hasTable = (d[2] & 6) != 0;
    height = glyphBytes = d[3];
    headerSize = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    psf2 = true;
    headerSize = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    glyphCount = Le32(d, 16);
    glyphBytes = Le32(d, 20);
    height = Le32(d, 24);
    width = Le32(d, 28);
  } else {
    std::fprintf(stderr, "bios_font_gen: %s is no PSF font\n", path.c_str());
    return false;
  }
  if (height != 8 || width != 8 || !hasTable || d.size() < headerSize + glyphCount * glyphBytes) {
    std::fprintf(stderr, "bios_font_gen: %s is not an 8 x 8 font with a Unicode table\n",
                 path.c_str());
    return false;
  }
  std::size_t at = headerSize + glyphCount * glyphBytes;
  for (std::size_t g = 0; g < glyphCount && at < d.size(); ++g) {
    Glyph glyph{};
    for (int row = 0; row < 8; ++row) glyph[row] = d[headerSize + g * glyphBytes + row];
    bool inSequence = false;  // combining sequences describe composed forms: skip them
    while (at < d.size()) {
      if (psf2) {
        const std::uint8_t b = d[at];
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          ++at;
          inSequence = true;
          continue;
        }
        const char32_t cp = NextUtf8(d, at);
        if (!inSequence) font.glyphs.emplace(cp, glyph);
      } else {
        if (at + 1 >= d.size()) {
          at = d.size();
          break;
        }
        const char32_t cp = d[at] | d[at + 1] << 8;
        at += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          inSequence = true;
          continue;
        }
        if (!inSequence) font.glyphs.emplace(cp, glyph);
      }
    }
  }
  return true;
}

// Characters that the console fonts may lack, and how they are composed: from a similar
// character (mirrored where that gives the right shape), or drawn here.
struct StandIn {
  char32_t cp;
  char32_t from;  // 0: use `drawn`
  bool mirror;    // left and right exchanged
  Glyph drawn;
};
constexpr StandIn kStandIns[] = {
    {0x0000, 0x0020, false, {}},  // the null character shows as a blank cell
    {0x00A0, 0x0020, false, {}},  // no-break space
    {0x2219, 0x00B7, false, {}},  // bullet operator: the middle dot
    {0x25BA, 0x25B6, false, {}},  // black right-pointing pointer
    {0x25C4, 0x25C0, false, {}},  // black left-pointing pointer
    {0x2310, 0x00AC, true, {}},   // reversed not sign
    {0x221E, 0, false, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {0x2229, 0, false, {0x00, 0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {0x2261, 0, false, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},  // identical to
    {0x20A7, 0, false, {0xE0, 0x90, 0x90, 0xE4, 0x8E, 0x84, 0x85, 0x82}},  // peseta sign
};

Glyph Mirror(Glyph g) {
  for (auto& row : g) {
    std::uint8_t m = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (row & (1 << bit)) m |= 0x80 >> bit;
    row = m;
  }
  return g;
}

std::optional<Glyph> Lookup(const std::vector<Font>& fonts, char32_t cp) {
  for (const Font& font : fonts) {
    auto it = font.glyphs.find(cp);
    if (it != font.glyphs.end()) return it->second;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bios_font_gen OUTPUT.cpp FONT.psf.gz [FONT.psf.gz ...]\n");
    return 2;
  }
  std::vector<Font> fonts;
  for (int i = 2; i < argc; ++i) {
    Font font;
    if (!LoadFont(argv[i], font)) return 1;
    fonts.push_back(std::move(font));
  }
  std::array<Glyph, 256> table{};
  int missing = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = zelm::kCp437ToUnicode[code];
    auto glyph = Lookup(fonts, cp);
    for (const StandIn& standIn : kStandIns) {
      if (glyph || standIn.cp != cp) continue;
      if (standIn.from == 0) {
        glyph = standIn.drawn;
      } else if (auto other = Lookup(fonts, standIn.from)) {
        glyph = standIn.mirror ? Mirror(*other) : *other;
      }
    }
    if (!glyph) {
      std::fprintf(stderr, "bios_font_gen: no pattern for code %d (U+%04X)\n", code, unsigned(cp));
      ++missing;
      continue;
    }
    table[code] = *glyph;
  }
  if (missing > 0) return 1;

  std::ofstream out(argv[1]);
  out << "// Generated by tools/bios_font from Debian console fonts; do not edit.\n"
         "#include \"platform/bios.h\"\n\nnamespace zelm {\n\n"
         "const CharacterSet& BiosCharacterSet() {\n"
         "  static constexpr CharacterSet kSet = {{\n";
  char line[96];
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = table[code];
    std::snprintf(line, sizeof line,
                  "      {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},"
                  "  // %d\n",
                  g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], code);
    out << line;
  }
  out << "  }};\n  return kSet;\n}\n\n}  // namespace zelm\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "bios_font_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
