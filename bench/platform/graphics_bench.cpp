// Costs of the framebuffer operations the screens use most: full-screen fills, lines, 8 x 8
// text, saving and restoring a message box's background, and composing the picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace zelm {
namespace {

void BM_BarFullScreen(benchmark::State& state) {
  Graphics g;
  g.OpenMode(kVgaHi);
  int c = 0;
  for (auto _ : state) {
    // The increment comes before the mask, so the colour runs 1, 2 … 15, 0, 1 and successive
    // passes never fill with the same one.
    g.SetFillStyle(kSolidFill, ++c & 15);
    g.Bar(0, 0, 639, 479);
  }
}
BENCHMARK(BM_BarFullScreen);

void BM_LinesXor(benchmark::State& state) {
  Graphics g;
  g.OpenMode(kVgaHi);
  // With XOR, a second pass over the same lines cancels the first, so the loop needs no clearing
  // between passes.
  g.SetWriteMode(kXorPut);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) g.Line(0, i, 639, 479 - i);
}
BENCHMARK(BM_LinesXor);

void BM_Text80Columns(benchmark::State& state) {
  Graphics g;
  g.OpenMode(kVgaHi);
  // 80 characters of 8 pixels span the 640-pixel width, and 60 rows of 8 the 480-pixel height:
  // 4800 characters a pass.
  const std::string line(80, 'M');
  for (auto _ : state)
    for (int row = 0; row < 60; ++row) g.OutTextXY(0, row * 8, line);
}
BENCHMARK(BM_Text80Columns);

void BM_SaveRestoreBoxBackground(benchmark::State& state) {
  Graphics g;
  g.OpenMode(kVgaHi);
  // Sized once, outside the timed loop; the corners must match those given to GetImage below.
  std::vector<std::uint8_t> buffer(g.ImageSize(160, 120, 483, 233));
  for (auto _ : state) {
    g.GetImage(160, 120, 483, 233, buffer);
    g.PutImage(160, 120, buffer, kPutCopy);
  }
}
BENCHMARK(BM_SaveRestoreBoxBackground);

void BM_ComposeScreen(benchmark::State& state) {
  Graphics g;
  g.OpenMode(kVgaHi);
  Mouse m;
  m.SetScreenSize(640, 480);
  m.Reset();
  m.Show();
  // DoNotOptimize keeps the compiler from discarding the otherwise unused result.
  for (auto _ : state) benchmark::DoNotOptimize(ComposeScreen(g, m));
}
BENCHMARK(BM_ComposeScreen);

}  // namespace
}  // namespace zelm

BENCHMARK_MAIN();
