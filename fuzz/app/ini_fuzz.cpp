// libFuzzer target for Zelm.INI: the bytes as the file's text through the start-up's INI
// reading. Whatever they hold, reading ends with 0 or the bad-mode-number code, every directory
// it sets is an absolute path ending in the separator, and the driver name keeps its bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/exit_codes.h"
#include "app/path_settings.h"
#include "fuzz_file.h"
#include "platform/files.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool IsDirectory(const std::string& dir) {
  return !dir.empty() && dir.front() == '/' && dir.back() == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelm;
  const Files files;
  PathSettings settings;
  // Through the file, as start-up reads it.
  std::string text;
  Check(files.ReadRegularFile(fuzz::PutFile("Zelm.INI", data, size), text) == kOk,
        "the INI file cannot be read");
  const int code =
      ApplyIniText(text, settings, [&files](std::string_view d) { return files.ExpandPath(d); });
  Check(code == kExitNormal || code == kExitBadModeNumber, "an unexpected exit code");
  for (const std::string* dir :
       {&settings.driversDir, &settings.fontsDir, &settings.printersDir, &settings.outputsDir,
        &settings.smdLoadDir, &settings.smdSaveDir, &settings.ssdDir, &settings.ssdOutDir}) {
    Check(IsDirectory(*dir), "a directory that is not absolute or lacks its separator");
  }
  Check(settings.extDriverName.size() <= 12, "a driver name longer than 12 characters");
  return 0;
}
