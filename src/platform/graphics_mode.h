#pragma once
// Graphics drivers and modes, and the project's own "driver files": text files that list the
// modes a driver offers. One mode per line: number, width, height, colours, aspect (the x aspect
// for a y aspect of 10000). A line "DRIVER n" makes the following lines belong to driver n only
// (EGAVGA.BGI serves EGA and VGA); "#" starts a comment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

// Driver numbers as the BGI numbers them.
enum GraphicsDriver : int {
  kDetect = 0,
  kCga = 1,
  kEga = 3,
  kHercMono = 7,
  kVga = 9,
  kFirstUserDriver = 11,  // drivers installed by name get 11, 12, ...
};

// BGI-style graphics results.
enum GraphError : int {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrNoLoadMem = -5,
  kGrNoScanMem = -6,
  kGrNoFloodMem = -7,
  kGrFontNotFound = -8,
  kGrNoFontMem = -9,
  kGrInvalidMode = -10,
  kGrError = -11,
  kGrIoError = -12,
  kGrInvalidFont = -13,
  kGrInvalidFontNum = -14,
  kGrInvalidVersion = -18,
};

inline constexpr int kAspectBase = 10000;

struct GraphicsMode {
  int driver = kVga;
  int mode = 2;
  int width = 640;
  int height = 480;
  int colours = 16;
  int aspectX = kAspectBase;  // x aspect for y aspect kAspectBase
};

inline constexpr GraphicsMode kVgaHi{kVga, 2, 640, 480, 16, 10000};
inline constexpr GraphicsMode kSuperVga{kVga, 4, 800, 600, 16, 10000};
inline constexpr GraphicsMode kEgaHi{kEga, 1, 640, 350, 16, 7292};
inline constexpr GraphicsMode kHercMonoHi{kHercMono, 0, 720, 348, 2, 6444};

// Parses a mode file's text for `driver`; lines of other drivers are skipped. kGrInvalidDriver
// for a malformed line, kGrOk otherwise (possibly with no modes).
GraphError ParseModeFile(std::string_view text, int driver, std::vector<GraphicsMode>& modes);

// File name of a standard driver (1..10): "EGAVGA.BGI" for EGA and VGA, "HERC.BGI" for
// Hercules, ...; empty for other numbers.
std::string StandardDriverFile(int driver);

}  // namespace zelm
