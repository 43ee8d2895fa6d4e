#pragma once
// PrinterKind: the device kind of a printer driver; kNone until a driver is installed.
#include <cstdint>

namespace zelm {

enum class PrinterKind : std::uint8_t {
  kLaser = 0,
  kNeedle24 = 1,
  kNeedle9 = 2,
  kPlotter = 3,
  kPostScript = 4,
  kPcx = 5,
  kTiff = 6,
  kNone = 7,
};

}  // namespace zelm
