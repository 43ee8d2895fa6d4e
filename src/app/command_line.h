#pragma once
// The command line: display options, structogram files, and the headless mode of this port.
// A word "/" followed by letters only is a display option (compared without regard to case;
// unknown ones are ignored, the last driver option wins); every other word is a structogram file.
// Letters-only keeps absolute paths such as "/home/anna/prog.smd" file words.
// "--headless" and "--script FILE" select the headless back end and the script it plays;
// "--print DRIVER --output PATH [--active]" the batch print and "--generate DEFINITION --output
// PATH [--active]" the batch source generation (see batch_print.h, batch_generate.h); the file
// words are the structogram files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_mode.h"

namespace zelm {

struct DisplayChoice {
  int driver = kDetect;  // kDetect: no driver option given
  int mode = 0;
  bool mono = false;  // "/MONO": monochrome colours even on a colour adapter
  // "/XGA" (1024 × 768) and "/SXGA" (1280 × 1024): a mode of the additional mode file SVGA,
  // taking the place of the INI file's EXTBGI and EXTMODE.
  std::string extDriverName;
  int extDriverMode = 0;
};

struct BatchGenerateWords {
  bool requested = false;
  std::string definition;
  std::string output;
  bool activeOnly = false;
};

struct CommandLine {
  DisplayChoice display;
  std::vector<std::string> fileWords;  // in command-line order, as typed
  bool headless = false;
  std::string scriptPath;
  // "--print DRIVER.PRT --output PATH [--active]": print the files without a window.
  std::string printDriver;
  std::string printOutput;
  bool printActive = false;
  bool BatchPrint() const { return !printDriver.empty(); }
  BatchGenerateWords generate;
  std::string error;  // not empty: the words could not be understood; the text says why
};

// Parses the words after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The file a word names: ".SMD" appended when the word's file name has no ".", baseDir (the
// directory Zelm was started in, as for any program's file arguments) put in front when the word
// has no path separator.
std::string ResolveFileWord(std::string_view word, std::string_view baseDir);

}  // namespace zelm
