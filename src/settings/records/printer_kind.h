#pragma once
// PrinterKind: the device kind of a printer driver; kNone until a driver is installed. The
// printer configuration stores the number, so the values never change; the picture kinds for
// today's documents (PNG, SVG, PDF) follow kNone.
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
  kPng = 8,
  kSvg = 9,
  kPdf = 10,
};

inline constexpr PrinterKind kLastPrinterKind = PrinterKind::kPdf;

// One-bit image files written row by row from the print field.
constexpr bool IsRasterImageKind(PrinterKind k) {
  return k == PrinterKind::kPcx || k == PrinterKind::kTiff || k == PrinterKind::kPng;
}
// Vector files drawn line by line as paths (through cairo), no print field.
constexpr bool IsVectorFileKind(PrinterKind k) {
  return k == PrinterKind::kSvg || k == PrinterKind::kPdf;
}
// One picture of the active structogram rather than a job of pages.
constexpr bool IsSinglePictureKind(PrinterKind k) {
  return IsRasterImageKind(k) || k == PrinterKind::kSvg;
}

}  // namespace zelm
