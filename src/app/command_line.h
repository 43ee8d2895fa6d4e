#pragma once
// The command line: display options, structogram files, and the headless mode of this port.
// A word "/" followed by letters only is a display option (compared without regard to case;
// unknown ones are ignored, the last driver option wins); every other word is a structogram file.
// Letters-only keeps absolute paths such as "/home/anna/prog.smd" file words.
// "--headless" and "--script FILE" select the headless back end and the script it plays.
// "--generate DEFINITION --output PATH [--active]" asks for source generation without a window
// (see batch_generate.h); the file words are the structogram files to generate from.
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
  BatchGenerateWords generate;
  std::string error;  // not empty: the words could not be understood; the text says why
};

// Parses the words after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The file a word names: ".SMD" appended when the word's file name has no ".", smdLoadDir put in
// front when the word has no path separator.
std::string ResolveFileWord(std::string_view word, std::string_view smdLoadDir);

}  // namespace zelm
