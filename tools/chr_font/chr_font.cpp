// chr_font: builds a stroked font file (.CHR) from a Hershey font (.jhf).
//
// The Hershey file lists the printable ASCII characters 32..126, one glyph per record: a 5-char
// number, a 3-char vertex count, then vertex pairs of two characters each (value = char - 'R'),
// the first pair being the left/right extent and " R" lifting the pen. Coordinates have y growing
// downward. The generator converts every glyph to font units (origin at the left extent on the
// base line, y growing upward), composes the code page 437 letters with diacritics (ä ö ü Ä Ö Ü
// and the accented Latin letters) from their base letters, adds ß and a few symbols drawn here
// and, from a Hershey Greek face, the Greek letters of code page 437, and writes the font in the
// stroked-font layout that the vector text reads:
//
//   0..3      signature "PK\b\b"
//   4..       description line 1, CR LF, description line 2, CR LF, byte 26
//   +1        16-bit header size (position of the font header), +3 font name (4 characters),
//   +7        16-bit data size (file size - header size)
//   header    '+', 16-bit count, 0, first code, 16-bit offset of the strokes (from the header),
//             0, top, 0, bottom, 5 zero bytes, then count 16-bit stroke offsets and count widths
//   strokes   2 bytes each: bit 7 of both bytes = opcode (2 move, 3 draw, 0 end), low 7 bits =
//             signed x and y
//
// Usage: chr_font --jhf FILE --name NAME --out FILE [--description TEXT] [--scale S]
//                 [--slant K] [--serif 1] [--greek FILE]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kHeaderSize = 0x80;
constexpr int kFontHeaderSize = 16;
constexpr std::size_t kMaxFileSize = 30000;
constexpr int kCoordMin = -64;
constexpr int kCoordMax = 63;

// Hershey units, y downward.
struct Point {
  double x = 0;
  double y = 0;
};
using Polyline = std::vector<Point>;

struct Glyph {
  bool present = false;
  double left = 0;
  double right = 0;
  std::vector<Polyline> strokes;
};

struct Box {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool empty = true;
  void Add(Point p) {
    if (empty) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      empty = false;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

Box BoundsOf(const std::vector<Polyline>& strokes) {
  Box b;
  for (const auto& line : strokes)
    for (Point p : line) b.Add(p);
  return b;
}

std::vector<Polyline> Translated(std::vector<Polyline> strokes, double dx, double dy) {
  for (auto& line : strokes)
    for (Point& p : line) {
      p.x += dx;
      p.y += dy;
    }
  return strokes;
}

void Append(std::vector<Polyline>& to, const std::vector<Polyline>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Reads the glyphs of a .jhf file; glyph i is character 32 + i. Records may be wrapped over
// several lines, so the vertex pairs are read by count, ignoring line breaks.
std::optional<std::vector<Glyph>> ReadJhf(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Glyph> glyphs;
  std::size_t pos = 0;
  auto skipBreaks = [&] {
    while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
  };
  while (true) {
    skipBreaks();
    if (pos >= text.size()) break;
    if (pos + 8 > text.size()) {
      error = "truncated record header in " + path;
      return std::nullopt;
    }
    int count = 0;
    try {
      count = std::stoi(text.substr(pos + 5, 3));
    } catch (...) {
      error = "bad vertex count in " + path;
      return std::nullopt;
    }
    pos += 8;
    std::vector<char> chars;
    while (static_cast<int>(chars.size()) < 2 * count) {
      if (pos >= text.size()) {
        error = "truncated glyph in " + path;
        return std::nullopt;
      }
      char c = text[pos++];
      if (c == '\n' || c == '\r') continue;
      chars.push_back(c);
    }
    Glyph g;
    g.present = true;
    if (count > 0) {
      g.left = chars[0] - 'R';
      g.right = chars[1] - 'R';
    }
    Polyline current;
    for (int i = 1; i < count; ++i) {
      char cx = chars[2 * i];
      char cy = chars[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        if (!current.empty()) g.strokes.push_back(current);
        current.clear();
        continue;
      }
      current.push_back({double(cx - 'R'), double(cy - 'R')});
    }
    if (!current.empty()) g.strokes.push_back(current);
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// The vertical landmarks of a face, measured on its own glyphs (Hershey units, y downward).
struct Face {
  double baseLine = 9;
  double capTop = -12;
  double xTop = -5;
  double descender = 16;
  double slant = 0;           // horizontal shift per unit of height, for italic faces
  bool serif = false;         // the drawn letters get the double stems and feet of a serif face
  std::vector<Polyline> dot;  // the face's full stop, centred on (0, 0)
};

class FontBuilder {
 public:
  FontBuilder(std::vector<Glyph> ascii, double slant, bool serif) : glyphs_(kLastCode + 1) {
    for (std::size_t i = 0; i < ascii.size() && kFirstCode + i <= 126; ++i)
      glyphs_[kFirstCode + i] = std::move(ascii[i]);
    face_.slant = slant;
    face_.serif = serif;
    Measure();
  }

  const Face& face() const { return face_; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }

  void ComposeAll() {
    // Code page 437 letters with diacritics: code, base letter, accent.
    struct Composite {
      int code;
      char base;
      Accent accent;
    };
    static const Composite kComposites[] = {
        {128, 'C', Accent::kCedilla},    {129, 'u', Accent::kDiaeresis},
        {130, 'e', Accent::kAcute},      {131, 'a', Accent::kCircumflex},
        {132, 'a', Accent::kDiaeresis},  {133, 'a', Accent::kGrave},
        {134, 'a', Accent::kRing},       {135, 'c', Accent::kCedilla},
        {136, 'e', Accent::kCircumflex}, {137, 'e', Accent::kDiaeresis},
        {138, 'e', Accent::kGrave},      {139, 'i', Accent::kDiaeresis},
        {140, 'i', Accent::kCircumflex}, {141, 'i', Accent::kGrave},
        {142, 'A', Accent::kDiaeresis},  {143, 'A', Accent::kRing},
        {144, 'E', Accent::kAcute},      {147, 'o', Accent::kCircumflex},
        {148, 'o', Accent::kDiaeresis},  {149, 'o', Accent::kGrave},
        {150, 'u', Accent::kCircumflex}, {151, 'u', Accent::kGrave},
        {152, 'y', Accent::kDiaeresis},  {153, 'O', Accent::kDiaeresis},
        {154, 'U', Accent::kDiaeresis},  {160, 'a', Accent::kAcute},
        {161, 'i', Accent::kAcute},      {162, 'o', Accent::kAcute},
        {163, 'u', Accent::kAcute},      {164, 'n', Accent::kTilde},
        {165, 'N', Accent::kTilde},
    };
    for (const auto& c : kComposites) Compose(c.code, c.base, c.accent);
    AddSharpS(225);
    AddSymbols();
  }

  // The Greek letters of code page 437, from a Hershey Greek face whose glyphs stand on the
  // Latin letters of the same sound (a = alpha, G = Gamma, p = pi, ...).
  void AddGreek(const std::vector<Glyph>& greek) {
    static const std::pair<int, char> kGreek[] = {
        {224, 'a'}, {226, 'G'}, {227, 'p'}, {228, 'S'}, {229, 's'}, {230, 'm'}, {231, 't'},
        {232, 'F'}, {233, 'Q'}, {234, 'W'}, {235, 'd'}, {237, 'f'}, {238, 'e'},
    };
    for (auto [code, letter] : kGreek) {
      std::size_t index = static_cast<std::size_t>(letter - kFirstCode);
      if (index < greek.size() && greek[index].present) glyphs_[code] = greek[index];
    }
  }

 private:
  enum class Accent { kDiaeresis, kAcute, kGrave, kCircumflex, kTilde, kRing, kCedilla };

  void Measure() {
    auto top = [&](char c) { return BoundsOf(glyphs_[c].strokes).minY; };
    auto bottom = [&](char c) { return BoundsOf(glyphs_[c].strokes).maxY; };
    face_.baseLine = bottom('H');
    face_.capTop = top('H');
    face_.xTop = top('x');
    face_.descender = bottom('p');
    Box dot = BoundsOf(glyphs_['.'].strokes);
    face_.dot =
        Translated(glyphs_['.'].strokes, -(dot.minX + dot.maxX) / 2, -(dot.minY + dot.maxY) / 2);
  }

  // The letter without the dot of i or j: strokes entirely above the x-height go.
  std::vector<Polyline> Dotless(const Glyph& g) const {
    std::vector<Polyline> kept;
    for (const auto& line : g.strokes) {
      Box b = BoundsOf({line});
      if (b.maxY < face_.xTop) continue;
      kept.push_back(line);
    }
    return kept;
  }

  // Horizontal centre of the vertices in the top (or bottom) third of the strokes: the point an
  // accent above (or a cedilla below) is centred on.
  static double CentreX(const std::vector<Polyline>& strokes, bool top) {
    Box all = BoundsOf(strokes);
    double limit =
        top ? all.minY + (all.maxY - all.minY) / 3 : all.maxY - (all.maxY - all.minY) / 3;
    Box part;
    for (const auto& line : strokes)
      for (Point p : line)
        if (top ? p.y <= limit : p.y >= limit) part.Add(p);
    return (part.minX + part.maxX) / 2;
  }

  // Accent strokes centred on x = 0 with their lowest point on y = 0 (y downward); the
  // cedilla hangs from y = 0 downward.
  std::vector<Polyline> AccentStrokes(Accent accent, bool capital, double baseWidth) const {
    switch (accent) {
      case Accent::kDiaeresis: {
        // Far enough apart that the dots stay two dots at the smallest sizes.
        double d = std::clamp(baseWidth * 0.3, 3.5, 4.5);
        Box dot = BoundsOf(face_.dot);
        double lift = -dot.maxY;
        std::vector<Polyline> out = Translated(face_.dot, -d, lift);
        Append(out, Translated(face_.dot, d, lift));
        return out;
      }
      case Accent::kAcute:
        return {{{-1.5, 0}, {1.5, -3.5}}};
      case Accent::kGrave:
        return {{{1.5, 0}, {-1.5, -3.5}}};
      case Accent::kCircumflex:
        return {{{-3, 0}, {0, -3}, {3, 0}}};
      case Accent::kTilde:
        return {{{-3.5, -0.5},
                 {-2.5, -2},
                 {-1.5, -2.5},
                 {-0.5, -2},
                 {0.5, -1},
                 {1.5, -0.5},
                 {2.5, -1},
                 {3.5, -2.5}}};
      case Accent::kRing: {
        Polyline ring;
        double r = capital ? 1.6 : 2.0;
        for (int i = 0; i <= 8; ++i) {
          double a = i * 3.14159265358979 / 4;
          ring.push_back({r * std::cos(a), -r - r * std::sin(a)});
        }
        return {ring};
      }
      case Accent::kCedilla:
        return {{{0.5, 0}, {-0.5, 2}, {1, 2.3}, {2, 3.2}, {1.8, 4.2}, {0.5, 4.8}, {-1.5, 4.6}}};
    }
    return {};
  }

  void Compose(int code, char baseChar, Accent accent) {
    const Glyph& base = glyphs_[static_cast<unsigned char>(baseChar)];
    Glyph g;
    g.present = true;
    g.left = base.left;
    g.right = base.right;
    bool dotless = baseChar == 'i' || baseChar == 'j';
    g.strokes = dotless ? Dotless(base) : base.strokes;
    bool capital = baseChar >= 'A' && baseChar <= 'Z';
    Box b = BoundsOf(g.strokes);
    double width = b.maxX - b.minX;
    std::vector<Polyline> mark = AccentStrokes(accent, capital, width);
    if (accent == Accent::kCedilla) {
      double cx = CentreX(g.strokes, false);
      Append(g.strokes, Translated(mark, cx, face_.baseLine));
    } else {
      // Lower-case accents sit a little higher above the x-height than capital ones above the
      // cap height, where the line above leaves less room.
      double top = dotless ? face_.xTop : b.minY;
      double gap = capital ? 2.5 : 3.5;
      double y = top - gap;
      double cx = CentreX(g.strokes, true) + face_.slant * (top - y);
      Append(g.strokes, Translated(mark, cx, y));
    }
    glyphs_[code] = std::move(g);
  }

  // Applies the face's slant to strokes drawn upright (y downward, base line at baseLine).
  std::vector<Polyline> Slanted(std::vector<Polyline> strokes) const {
    for (auto& line : strokes)
      for (Point& p : line) p.x += face_.slant * (face_.baseLine - p.y);
    return strokes;
  }

  // ß: a stem rising from the base line into an arch, a small upper bowl that turns back to the
  // stem at mid-height, and a larger lower bowl ending on the base line. Drawn for a face with
  // base line 9, cap top -12 and x-height -5, then fitted to the face's own landmarks.
  void AddSharpS(int code) {
    Polyline s = {{-6, 9},   {-6, -5},     {-5.5, -8},  {-4.5, -10}, {-3, -11.5}, {-1, -12},
                  {1, -12},  {3, -11.2},   {4.3, -9.8}, {4.8, -8},   {4.3, -6.2}, {3, -4.8},
                  {1, -3.8}, {-0.5, -3.5}, {2, -3.2},   {4.3, -2.2}, {5.8, -0.5}, {6.5, 1.5},
                  {6.5, 4},  {5.8, 6.2},   {4.3, 7.9},  {2.2, 8.9},  {0, 9},      {-2, 8.4}};
    double height = face_.baseLine - face_.capTop;
    for (Point& p : s) p.y = face_.baseLine + (p.y - 9) * height / 21;
    Glyph g;
    g.present = true;
    g.left = -10;
    g.right = 10;
    std::vector<Polyline> strokes = {s};
    if (face_.serif) {
      // A second stem beside the first and a foot, as the face's l has.
      strokes.push_back({{-5, face_.baseLine}, {-5, -5 * height / 21}});
      strokes.push_back({{-9, face_.baseLine}, {-2, face_.baseLine}});
    }
    g.strokes = Slanted(strokes);
    glyphs_[code] = std::move(g);
  }

  // A glyph made of the strokes of another one, moved and scaled about its base-line origin.
  Glyph Derived(char from, double scale, double dy, double widthScale = 1.0) const {
    const Glyph& src = glyphs_[static_cast<unsigned char>(from)];
    Glyph g;
    g.present = true;
    double centre = (src.left + src.right) / 2;
    g.left = centre + (src.left - centre) * widthScale;
    g.right = centre + (src.right - centre) * widthScale;
    for (const auto& line : src.strokes) {
      Polyline out;
      for (Point p : line)
        out.push_back({centre + (p.x - centre) * scale,
                       face_.baseLine + (p.y - face_.baseLine) * scale + dy});
      g.strokes.push_back(out);
    }
    return g;
  }

  void AddSymbols() {
    double cap = face_.baseLine - face_.capTop;
    // ¡ and ¿: ! and ? turned by 180° about the middle of the cap height, then lowered so that
    // they hang into the descender as inverted punctuation does.
    for (auto [code, from] : {std::pair{173, '!'}, std::pair{168, '?'}}) {
      Glyph g = glyphs_[static_cast<unsigned char>(from)];
      double cx = (g.left + g.right) / 2;
      double cy = face_.baseLine - cap / 2;
      double drop = (face_.descender - face_.baseLine) * 0.6;
      for (auto& line : g.strokes)
        for (Point& p : line) p = {2 * cx - p.x, 2 * cy - p.y + drop};
      glyphs_[code] = std::move(g);
    }
    // ² (253): a small 2 raised to the cap top.
    glyphs_[253] = Derived('2', 0.5, -cap * 0.5, 0.6);
    // ° (248): a small ring at the cap top.
    {
      Glyph g;
      g.present = true;
      g.left = -4;
      g.right = 4;
      Polyline ring;
      double r = cap * 0.13;
      for (int i = 0; i <= 12; ++i) {
        double a = i * 3.14159265358979 / 6;
        ring.push_back({r * std::cos(a), face_.capTop + r + r * std::sin(a)});
      }
      g.strokes = Slanted({ring});
      glyphs_[248] = std::move(g);
    }
    // ± (241): the plus sign raised, with a bar below it.
    {
      Glyph g = Derived('+', 0.8, -cap * 0.12);
      Box b = BoundsOf(g.strokes);
      double y = b.maxY + cap * 0.12;
      g.strokes.push_back({{b.minX, y}, {b.maxX, y}});
      glyphs_[241] = std::move(g);
    }
    // µ (230): u with its left stem (where its first stroke starts) running down into the
    // descender.
    {
      Glyph g = glyphs_['u'];
      double x = g.strokes.empty() ? 0 : g.strokes[0][0].x;
      Polyline tail = {{x, face_.xTop}, {x, face_.descender}};
      Append(g.strokes, Slanted({tail}));
      glyphs_[230] = std::move(g);
    }
    // « (174) and » (175): two small chevrons each, at the x-height middle.
    for (auto [code, dir] : {std::pair{174, -1.0}, std::pair{175, 1.0}}) {
      Glyph g;
      g.present = true;
      g.left = -6;
      g.right = 6;
      double mid = (face_.baseLine + face_.xTop) / 2;
      double h = (face_.baseLine - face_.xTop) * 0.3;
      for (double x0 : {-3.0, 1.0}) {
        double tip = dir > 0 ? x0 + 2.5 : x0;
        double tail = dir > 0 ? x0 : x0 + 2.5;
        g.strokes.push_back({{tail, mid - h}, {tip, mid}, {tail, mid + h}});
      }
      g.strokes = Slanted(g.strokes);
      glyphs_[code] = std::move(g);
    }
    // · (250): the full stop raised to the x-height middle.
    glyphs_[250] = Derived('.', 1.0, (face_.xTop - face_.baseLine) / 2);
  }

  std::vector<Glyph> glyphs_;
  Face face_;
};

// A glyph in font units: moves and draws, ready to encode.
struct Op {
  int code;  // 2 move, 3 draw
  int x;
  int y;
};

struct Encoded {
  std::vector<Op> ops;
  int width = 0;
};

Encoded Encode(const Glyph& g, const Face& face, double scale, std::string& error, int code) {
  Encoded e;
  e.width = static_cast<int>(std::lround((g.right - g.left) * scale));
  auto toFont = [&](Point p) {
    int x = static_cast<int>(std::lround((p.x - g.left) * scale));
    int y = static_cast<int>(std::lround((face.baseLine - p.y) * scale));
    if (x < kCoordMin || x > kCoordMax || y < kCoordMin || y > kCoordMax)
      error = "character " + std::to_string(code) + " does not fit the 7-bit coordinates";
    return std::pair{x, y};
  };
  for (const auto& line : g.strokes) {
    if (line.empty()) continue;
    auto [x0, y0] = toFont(line[0]);
    e.ops.push_back({2, x0, y0});
    int px = x0, py = y0;
    bool drew = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
      auto [x, y] = toFont(line[i]);
      if (x == px && y == py) continue;
      e.ops.push_back({3, x, y});
      px = x;
      py = y;
      drew = true;
    }
    // A stroke that shrank to one point still leaves a dot.
    if (!drew) e.ops.push_back({3, x0, y0});
  }
  return e;
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::optional<std::vector<std::uint8_t>> BuildChr(const FontBuilder& builder,
                                                  const std::string& name,
                                                  const std::string& description, double scale,
                                                  std::string& error) {
  const Face& face = builder.face();
  const int count = kLastCode - kFirstCode + 1;
  std::vector<std::uint8_t> strokes;
  std::vector<int> offsets(count);
  std::vector<int> widths(count);
  const Glyph& space = builder.glyphs()[' '];
  for (int i = 0; i < count; ++i) {
    int code = kFirstCode + i;
    const Glyph& g = builder.glyphs()[code];
    // Characters the face cannot give are blank, as wide as a space.
    Encoded e = Encode(g.present ? g : space, face, scale, error, code);
    if (!error.empty()) return std::nullopt;
    offsets[i] = static_cast<int>(strokes.size());
    widths[i] = std::clamp(e.width, 0, 255);
    for (const Op& op : e.ops) {
      strokes.push_back(static_cast<std::uint8_t>(((op.code >> 1) << 7) | (op.x & 0x7F)));
      strokes.push_back(static_cast<std::uint8_t>(((op.code & 1) << 7) | (op.y & 0x7F)));
    }
    strokes.push_back(0);
    strokes.push_back(0);
  }

  std::vector<std::uint8_t> out(kHeaderSize, 0);
  std::string text = "PK\b\bZelm stroked font " + name + "\r\n" + description + "\r\n";
  text.push_back('\x1A');
  if (text.size() + 9 > static_cast<std::size_t>(kHeaderSize)) {
    error = "description too long";
    return std::nullopt;
  }
  std::copy(text.begin(), text.end(), out.begin());
  std::size_t at = text.size();
  std::string fontName = (name + "    ").substr(0, 4);
  Put16(out, at, kHeaderSize);
  std::copy(fontName.begin(), fontName.end(), out.begin() + at + 2);

  std::vector<std::uint8_t> header(kFontHeaderSize + 3 * count, 0);
  header[0] = '+';
  Put16(header, 1, count);
  header[4] = kFirstCode;
  Put16(header, 5, static_cast<int>(header.size()));
  header[8] = static_cast<std::uint8_t>(std::lround((face.baseLine - face.capTop) * scale));
  header[10] = static_cast<std::uint8_t>(
      static_cast<std::int8_t>(std::lround((face.baseLine - face.descender) * scale)));
  for (int i = 0; i < count; ++i) {
    Put16(header, kFontHeaderSize + 2 * i, offsets[i]);
    header[kFontHeaderSize + 2 * count + i] = static_cast<std::uint8_t>(widths[i]);
  }
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), strokes.begin(), strokes.end());
  if (out.size() > kMaxFileSize) {
    error = "font is " + std::to_string(out.size()) + " bytes, more than the reader accepts";
    return std::nullopt;
  }
  Put16(out, at + 6, static_cast<int>(out.size()) - kHeaderSize);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  if (!args.count("--jhf") || !args.count("--name") || !args.count("--out")) {
    std::cerr << "usage: chr_font --jhf FILE --name NAME --out FILE [--description TEXT]"
                 " [--scale S] [--slant K] [--serif 1] [--greek FILE]\n";
    return 2;
  }
  double scale = args.count("--scale") ? std::stod(args["--scale"]) : 1.5;
  double slant = args.count("--slant") ? std::stod(args["--slant"]) : 0.0;
  std::string description = args.count("--description") ? args["--description"] : "";
  std::string error;
  auto ascii = ReadJhf(args["--jhf"], error);
  if (!ascii) {
    std::cerr << "chr_font: " << error << "\n";
    return 1;
  }
  if (ascii->size() < 95) {
    std::cerr << "chr_font: " << args["--jhf"] << " has fewer than 95 glyphs\n";
    return 1;
  }
  FontBuilder builder(std::move(*ascii), slant, args.count("--serif") && args["--serif"] == "1");
  builder.ComposeAll();
  if (args.count("--greek")) {
    auto greek = ReadJhf(args["--greek"], error);
    if (!greek) {
      std::cerr << "chr_font: " << error << "\n";
      return 1;
    }
    builder.AddGreek(*greek);
  }
  auto chr = BuildChr(builder, args["--name"], description, scale, error);
  if (!chr) {
    std::cerr << "chr_font: " << error << "\n";
    return 1;
  }
  std::ofstream out(args["--out"], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(chr->data()), static_cast<std::streamsize>(chr->size()));
  if (!out) {
    std::cerr << "chr_font: cannot write " << args["--out"] << "\n";
    return 1;
  }
  return 0;
}
