// The zelm program: the window, or with --headless the headless back end playing a script.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_generate.h"
#include "app/batch_print.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/startup.h"
#include "app/zelm.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {

// The program's own file, for the program directory; the first word when it cannot be read.
std::string ProgramPath(const char* argv0) {
  // With an error_code the call reports a failure instead of throwing, so a system without this
  // link falls back to argv0.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self.string();
  return argv0 != nullptr ? argv0 : "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const zelm::CommandLine line = zelm::ParseCommandLine(words);
  if (!line.error.empty()) {
    std::cerr << "zelm: " << line.error << "\n"
              << "usage: zelm [/SXGA|/XGA|/SUPERVGA|/VGA|/EGA|/HERCMONO|/MONO] [files...]\n"
              << "       zelm --headless [--script FILE] [files...]\n"
              << "       zelm --print DRIVER.PRT --output PATH [--active] files...\n"
              << "       zelm --generate DEFINITION.SSD --output PATH [--active] files...\n";
    // Errors in the words end here with 2, before a platform or window exists.
    return 2;
  }
  // Tested before printing, so generation wins when both are requested. It needs no Zelm record
  // from here.
  if (line.generate.requested) return zelm::RunBatchGenerate(line, ProgramPath(argv[0]), std::cerr);

  if (line.BatchPrint()) {
    zelm::Zelm z(zelm::MakeHeadlessPlatform({}));
    z.platform.exitChain.Arm();
    const int code = zelm::RunBatchPrint(z, ProgramPath(argv[0]), words, std::cerr);
    // Exit must not come back: no return follows it, and control would run on into the choice of
    // platform below.
    z.platform.exitChain.Exit(code);
  }

  std::unique_ptr<zelm::Platform> platform;
  if (line.headless) {
    // Without a script path the script stays as constructed, and the headless platform is made
    // from that.
    zelm::Script script;
    if (!line.scriptPath.empty()) {
      const zelm::ScriptError error = zelm::LoadScript(line.scriptPath, script);
      if (!error.Ok()) {
        std::cerr << "zelm: " << line.scriptPath << ":" << error.line << ": " << error.message
                  << "\n";
        // A script that cannot be loaded ends the program with 2, like a wrong command line,
        // before any platform is made.
        return 2;
      }
    }
    platform = zelm::MakeHeadlessPlatform(std::move(script));
  } else {
    std::string error;
    platform = zelm::MakeSdlPlatform(error);
    if (!platform) {
      std::cerr << "zelm: no window: " << error << "\n";
      return zelm::kExitGraphicsErrorBase - static_cast<int>(zelm::kGrNotDetected);
    }
  }

  // Ownership of the platform passes to z; from here on it is reached through z.platform and no
  // longer through the local pointer.
  zelm::Zelm z(std::move(platform));
  z.platform.exitChain.Arm();
  const int code = zelm::RunZelm(z, ProgramPath(argv[0]), words);
  z.platform.exitChain.Exit(code);
}
