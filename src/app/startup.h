#pragma once
// Start-up and the end of the program: from the command line to the first drawn screen, and back.
// Each step that can end the program returns the exit code to end with; nothing means go on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/error_code.h"

namespace zelm {

struct Zelm;
class Files;

// The console line and the exit code for a start-up that ends before graphics mode.
using StartResult = std::optional<int>;

// The steps before the main program: the program directory (the directory part of programPath),
// the display kind from the equipment word, the command line and the error-exit handler.
StartResult PrepareStart(Zelm& z, std::string_view programPath,
                         const std::vector<std::string>& words);
// Where Zelm's own data files are: beside the binary (a build tree), or, for an installed Zelm
// (binary in PREFIX/bin), in PREFIX/share/zelm/. The binary's directory when neither holds them.
std::string InstalledDataDirectory(const Files& files, const std::string& binaryDirectory);
// Finds Zelm.INI in the start directory, then in the program directory, and reads it; without
// one every directory becomes the program directory.
StartResult ReadIniFile(Zelm& z);
// Writes Zelm.INI into the start directory; the error of the file system, or 0.
int WriteIniFile(Zelm& z);
// Chooses, checks and opens the graphics mode. `startup` is set at start-up; the system settings
// run it again without it.
StartResult InitGraphicsMode(Zelm& z, bool startup);
// Copies the settings records into the user interface's own copies (thresholds, sensitivity,
// sounds, extra help, tab width, box colours).
void SyncUiSettings(Zelm& z);
// A file of the command line that did not load, and why (the error already shown in its box).
struct FailedLoad {
  std::string path;
  ErrorCode code = kOk;
};

// The whole start-up, up to the first drawn screen. The command line's files that did not load
// go to `failedLoads` when it is given (the batch commands must not go on without them).
StartResult StartUp(Zelm& z, std::string_view programPath, const std::vector<std::string>& words,
                    std::vector<FailedLoad>* failedLoads = nullptr);
// The end: graphics closed, the printer port restored, the exit chain without the emergency save,
// the start directory current again. Returns the exit code 0.
int EndProgram(Zelm& z);
// Start-up, the main loop and the end; the exit code.
int RunZelm(Zelm& z, std::string_view programPath, const std::vector<std::string>& words);

}  // namespace zelm
