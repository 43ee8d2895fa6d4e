#pragma once
// InstallDriver: takes the values read from a driver file over into the PrinterDriver. Every
// sequence is decoded once more with the escape notation before it is stored; the first bad
// sequence, a full density of 0 or a page size of 0 fails the installation with its 67xx number
// and leaves no printer installed (kind kNone). Also the density query of the image files.
#include <cstdint>
#include <string>

#include "model/error_code.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"

namespace zelm {

// The entries of a driver file as the reader hands them over (sequences decoded once).
struct DriverValues {
  PrinterKind kind = PrinterKind::kNone;
  std::int16_t pageWidth = 0;
  std::int16_t pageHeight = 0;
  std::int16_t marginTop = 0;
  std::int16_t marginBottom = 0;
  std::int16_t marginLeft = 0;
  std::int16_t marginRight = 0;
  std::string endGraphicsSeq;
  std::string resetSeq;
  std::string outputMask;
  std::string newPageSeq;
  std::string marginXSeq;
  std::string marginYSeq;
  std::string fullVerticalSeq;
  std::string halfVerticalSeq;
  std::string fullHorizontalSeq;
  std::string halfHorizontalSeq;
  std::int16_t densityFullVertical = 100;
  std::int16_t densityHalfVertical = 100;
  std::int16_t densityFullHorizontal = 100;
  std::int16_t densityHalfHorizontal = 100;
  std::int16_t densityMargin = 100;
};

// 0 on success. At its start the driver is marked not installed (kind kNone); values stored
// before a failing check stay stored.
ErrorCode InstallDriver(PrinterDriver& driver, const DriverValues& values);

// The densities of the image files: the half densities where the half switches are on.
struct ImageDensities {
  int horizontal = 0;
  int vertical = 0;
};
ImageDensities DensitiesForImage(const PrinterDriver& driver, const PrinterSettings& settings);

}  // namespace zelm
