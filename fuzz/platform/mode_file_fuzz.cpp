// libFuzzer target for the mode files (.BGI): the bytes as a driver's mode file, opened through
// the graphics layer for each driver and a few modes. Whatever the file holds, opening ends with
// a result, and a mode it opens has a screen of a size the layer can hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "platform/files.h"
#include "platform/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelm;
  const Files files;
  fuzz::PutFile("EGAVGA.BGI", data, size);
  fuzz::PutFile("HERC.BGI", data, size);
  const std::string dir = fuzz::FuzzDirectory().string();
  for (const int chosen : {kVga, kEga, kHercMono}) {
    for (const int wanted : {0, 1, 2, 4}) {
      Graphics graphics;
      int driver = chosen;
      int mode = wanted;
      if (graphics.InitGraph(driver, mode, dir, files) != kGrOk) continue;
      const int width = graphics.GetMaxX() + 1;
      const int height = graphics.GetMaxY() + 1;
      if (width < 1 || width > 4096 || height < 1 || height > 4096) {
        std::fprintf(stderr, "a mode of %d x %d\n", width, height);
        std::abort();
      }
    }
  }
  return 0;
}
