#pragma once
// The batch print: `zelm --print DRIVER.PRT --output PATH [--active] FILE.SMD…` loads the files
// as the command line does, installs the driver and runs the print job redirected to PATH,
// without a window and without questions (each takes its default answer). The previous PATH
// is kept as its .BAK file. PCX and TIFF drivers write the image of the active structogram.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

struct Zelm;

inline constexpr int kBatchPrintFailed = 1;

// Runs the batch print on a context with a headless platform; 0, or kBatchPrintFailed with the
// German error texts written to `errors`.
int RunBatchPrint(Zelm& z, std::string_view programPath, const std::vector<std::string>& words,
                  std::ostream& errors);

}  // namespace zelm
