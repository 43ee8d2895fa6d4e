#pragma once
// Test helpers for the vector font: a builder of small stroked-font files with chosen glyphs,
// a temporary directory, and a sink that records every line it is given.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/line_sink.h"

namespace zelm::testing {

enum StrokeOp : int { kEnd = 0, kMoveAlt = 1, kMove = 2, kDraw = 3 };

struct FixtureStroke {
  int op;
  int x;
  int y;
};

struct FixtureGlyph {
  int width = 0;
  std::vector<FixtureStroke> strokes;  // the end mark is added by the builder
};

struct FixtureFont {
  std::string description1 = "Zelm test font";
  std::string description2 = "second line";
  std::string name = "TEST";
  int first = 'A';
  int top = 10;
  int bottom = -3;
  std::size_t headerSize = 0x60;  // where the font header goes
  std::vector<FixtureGlyph> glyphs;
};

// The bytes of a stroked-font file holding the fixture's glyphs.
std::vector<std::uint8_t> BuildFontFile(const FixtureFont& font);

// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A directory of its own for one test, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct RecordedLine {
  int x1, y1, x2, y2, printX, printY;
  friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

class RecordingSink final : public LineSink {
 public:
  void Line(int x1, int y1, int x2, int y2, int printX, int printY) override {
    lines.push_back({x1, y1, x2, y2, printX, printY});
  }
  TextLayout CurrentTextLayout() const override { return layout; }

  TextLayout layout;
  std::vector<RecordedLine> lines;
};

}  // namespace zelm::testing
