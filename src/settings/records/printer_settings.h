#pragma once
// PrinterSettings: enlargement, fitting, resolution switches, margins and the output channel that
// the printer settings dialog edits and the printer configuration file keeps. Several of these
// are also stored with each structogram file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/records/printer_kind.h"

namespace zelm {

inline constexpr std::size_t kDriverFileNameMax = 12;

// How the print enlargement is fitted to the paper.
enum class FitMode : std::uint8_t {
  kNever = 0,           // "Nie anpassen"
  kSmallToWidth = 1,    // "Kleine auf Blattbreite"
  kAskWhenNeeded = 2,   // "Bei Bedarf fragen"
  kAutoWhenNeeded = 3,  // "Bei Bedarf automatisch"
  kAlwaysAuto = 4,      // "Immer automatisch"
};

struct PrinterSettings {
  double enlargement = 4.0;  // printer dots per structogram unit
  std::uint8_t fitMode = 0;  // a FitMode value 0..4
  bool halfVertical = false;
  bool halfHorizontal = false;
  PrinterKind driverKind = PrinterKind::kNone;
  double lineThicknessFactor = 1.0;
  double leftMm = 20.0;
  double rightMm = 20.0;
  double topMm = 20.0;
  double bottomMm = 20.0;
  bool onePerPage = false;
  bool useBios = true;
  bool showInch = false;
  std::string driverFileName;    // the .PRT file, at most kDriverFileNameMax characters
  std::uint8_t printerPort = 0;  // 0..3 LPT1..LPT4, 4 PRN
  bool redirected = false;
  // Space between structograms on one page; kept in memory and in structogram files only.
  double distanceMm = 5.0;
};

}  // namespace zelm
