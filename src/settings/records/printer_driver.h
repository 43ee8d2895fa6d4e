#pragma once
// PrinterDriver: the installed output device as read from a .PRT driver file: kind, page size and
// unprintable margins in dots, densities in dots per inch and the byte sequences the output code
// sends. One instance exists; the print-field unit fills it, everyone else reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/records/printer_kind.h"

namespace zelm {

inline constexpr std::size_t kPrinterNameMax = 24;
inline constexpr std::size_t kLongSequenceMax = 255;
inline constexpr std::size_t kShortSequenceMax = 32;
inline constexpr std::size_t kOutputMaskMax = 5;

struct PrinterDriver {
  PrinterKind kind = PrinterKind::kNone;
  bool installed = false;
  std::string nameLine1;        // at most kPrinterNameMax characters
  std::string nameLine2;        // at most kPrinterNameMax characters
  std::int16_t pageWidth = 0;   // printable width in dots
  std::int16_t pageHeight = 0;  // printable height in dots
  std::int16_t marginTop = 0;   // dots of the vertical density
  std::int16_t marginBottom = 0;
  std::int16_t marginLeft = 0;  // dots of the horizontal density
  std::int16_t marginRight = 0;
  // Decoded bytes; each may still hold one placeholder the output code fills in.
  std::string resetSeq;    // at most kLongSequenceMax bytes
  std::string newPageSeq;  // at most kLongSequenceMax bytes
  std::string marginXSeq;  // the rest at most kShortSequenceMax bytes
  std::string marginYSeq;
  std::string fullVerticalSeq;
  std::string halfVerticalSeq;
  std::string fullHorizontalSeq;
  std::string halfHorizontalSeq;
  std::string endGraphicsSeq;
  std::int16_t densityFullVertical = 100;  // dots per inch
  std::int16_t densityHalfVertical = 100;
  std::int16_t densityFullHorizontal = 100;
  std::int16_t densityHalfHorizontal = 100;
  std::int16_t densityMargin = 100;  // units per inch of the positioning sequences
  std::string outputMask;            // at most kOutputMaskMax characters, e.g. "*.OUT"
};

// The densities that size the print raster: without an installed driver 1 x 1 (installed
// false); otherwise the full densities, where two that differ by more than a fifth are both
// replaced by the larger, so that a raster dot is close to square.
struct RasterDensities {
  int horizontal = 1;
  int vertical = 1;
  bool installed = false;
};

inline RasterDensities DensitiesForRaster(const PrinterDriver& driver) {
  if (!driver.installed) return {};
  RasterDensities d{driver.densityFullHorizontal, driver.densityFullVertical, true};
  if (d.horizontal == 0 || d.vertical * 0.8 > d.horizontal) d.horizontal = d.vertical;
  if (d.vertical == 0 || d.horizontal * 0.8 > d.vertical) d.vertical = d.horizontal;
  return d;
}

}  // namespace zelm
