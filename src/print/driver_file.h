#pragma once
// Reading .PRT printer driver files. The file is a text file of 24 entries in a fixed order, one
// per line; lines starting with ";" are comments. An entry is recognised by its German or
// English keyword anywhere in the upper-cased line, its value is what follows the first ":".
// ReadDriverText checks the keywords, numbers and escapes and gives the line of the first fault;
// LoadPrinterDriver reads the file, installs the driver and shows the error boxes itself.
#include <string>
#include <string_view>

#include "print/install_driver.h"
#include "settings/records/printer_driver.h"
#include "settings/records/printer_settings.h"

namespace zelm {

class Files;
class PrintDialogs;

inline constexpr std::size_t kDriverLineMax = 255;

struct DriverText {
  bool ok = false;
  int lineNumber = 0;  // the line of the first fault (comments counted); 0 when ok
  std::string nameLine1;
  std::string nameLine2;
  DriverValues values;
};

// Checks and takes apart the bytes of a driver file.
DriverText ReadDriverText(std::string_view bytes);

// What loading a driver changes besides the driver itself.
struct DriverLoadContext {
  const Files& files;
  PrintDialogs& dialogs;
  PrinterDriver& driver;
  PrinterSettings& settings;  // the half switches and the driver file name
  std::string& printersDir;   // becomes the directory of the loaded file
};

// Reads and installs the driver file at `path`; false (with the error boxes shown) when the file
// cannot be read, an entry is wrong or the installation fails. In every case the directory and
// the file name are kept, as the printer configuration names them.
bool LoadPrinterDriver(DriverLoadContext& ctx, const std::string& path);

// The three boxes of a failed load (exposed for the settings dialog and the tests).
std::string DriverFileMissingText();
std::string DriverLineErrorText(int lineNumber);
std::string DriverInstallErrorText();

}  // namespace zelm
