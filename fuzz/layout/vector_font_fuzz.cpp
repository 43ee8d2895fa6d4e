// libFuzzer target for the stroked fonts (.CHR): the bytes as a font file, loaded and, when the
// loader accepts it, every character measured and drawn at a few sizes. Whatever the file
// holds, loading ends with a result, and drawing an accepted font stays inside its data and
// draws only lines near the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_file.h"
#include "layout/line_sink.h"
#include "layout/vector_font.h"
#include "layout/vector_text.h"
#include "model/heap.h"

namespace {

using namespace zelm;

class BoundsSink final : public LineSink {
 public:
  void Line(int x1, int y1, int x2, int y2, int, int) override {
    for (const int v : {x1, y1, x2, y2}) {
      if (v < -kReach || v > kReach) {
        std::fprintf(stderr, "a stroke far outside the text: %d\n", v);
        std::abort();
      }
    }
  }
  TextLayout CurrentTextLayout() const override { return layout; }
  TextLayout layout;
  static constexpr int kReach = 1 << 24;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::PutFile("FUZZ.CHR", data, size);
  VectorText text;
  if (LoadFont(text.font, path) != kOk) return 0;
  std::string all(255, ' ');
  for (int i = 1; i <= 255; ++i) all[static_cast<std::size_t>(i - 1)] = static_cast<char>(i);
  BoundsSink sink;
  for (const double scale : {0.25, 1.0, 10.0}) {
    text.scale = scale;
    for (const bool vertical : {false, true}) {
      sink.layout.vertical = vertical;
      TextWidth(text, all);
      int width = 0;
      CharsFitting(text, all, 300, width);
      DrawText(text, sink, 1000, 1000, all);
    }
  }
  return 0;
}
