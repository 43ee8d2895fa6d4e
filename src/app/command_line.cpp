// Command-line words to display options and files.
#include "app/command_line.h"

#include <cctype>

#include "app/path_settings.h"
#include "ui/text_helpers.h"

namespace zelm {
namespace {

// Turns the words after the program's name into a CommandLine in one pass from left to right, then
// checks how the options combine once all of them are known. Nothing is thrown: a problem is left
// as text in `error`, and a missing value or an unknown "--" word ends the pass at once with the
// later words unread, so `error` has to be looked at before the other fields. File words are kept
// as typed until ResolveFileWord makes a path of each.
bool IsDisplayOption(std::string_view word) {
  if (word.size() < 2 || word.front() != '/') return false;
  for (char c : word.substr(1)) {
    // The cast keeps characters above 127 from reaching isalpha as negative values, for which its
    // behaviour is undefined.
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void ApplyDisplayOption(std::string_view word, DisplayChoice& display) {
  const std::string option = UpperCase(word);
  if (option == "/XGA" || option == "/SXGA") {
    display.extDriverName = "SVGA";
    display.extDriverMode = option == "/XGA" ? 1 : 2;
  } else if (option == "/SUPERVGA") {
    // Clearing the name lets the last driver option win: after "/XGA /VGA" no additional mode file
    // is left, only kVga with mode 2.
    display.extDriverName.clear();
    display.driver = kVga;
    display.mode = 4;
  } else if (option == "/VGA") {
    display.extDriverName.clear();
    display.driver = kVga;
    display.mode = 2;
  } else if (option == "/EGA") {
    display.extDriverName.clear();
    display.driver = kEga;
    display.mode = 1;
  } else if (option == "/HERCMONO") {
    display.extDriverName.clear();
    display.driver = kHercMono;
    display.mode = 0;
  } else if (option == "/MONO") {
    display.mono = true;
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--headless") {
      line.headless = true;
    } else if (word == "--script") {
      if (i + 1 >= words.size()) {
        line.error = "--script needs a file name";
        return line;
      }
      // The increment consumes the value, so the loop does not take it for a file word or an
      // option, whatever it begins with.
      line.scriptPath = words[++i];
    } else if (word == "--print" || word == "--generate" || word == "--output") {
      if (i + 1 >= words.size()) {
        line.error = word + " needs a file name";
        return line;
      }
      const std::string& value = words[++i];
      if (word == "--print") {
        line.printDriver = value;
      } else if (word == "--generate") {
        line.generate.requested = true;
        line.generate.definition = value;
      } else {
        // Stored for both batch commands, since "--output" may come before the word that tells
        // which one is meant.
        line.printOutput = value;
        line.generate.output = value;
      }
    } else if (word == "--active") {
      line.printActive = true;
      line.generate.activeOnly = true;
    } else if (word.starts_with("--")) {
      line.error = "unknown option " + word;
      return line;
    } else if (IsDisplayOption(word)) {
      ApplyDisplayOption(word, line.display);
    } else {
      line.fileWords.push_back(word);
    }
  }
  if (!line.scriptPath.empty() && !line.headless) line.error = "--script needs --headless";
  if (line.generate.requested && line.error.empty()) {
    if (line.BatchPrint()) {
      line.error = "--generate and --print cannot be combined";
    } else if (line.generate.output.empty()) {
      line.error = "--generate needs --output";
    } else if (line.fileWords.empty()) {
      line.error = "--generate needs at least one structogram file";
    } else if (line.headless) {
      line.error = "--generate runs without a window; --headless does not apply";
    }
  } else if (line.error.empty()) {
    // A later check overwrites an earlier text: "--print" with neither output nor file reports the
    // missing structogram file.
    if (line.BatchPrint() && line.printOutput.empty()) line.error = "--print needs --output PATH";
    if (line.BatchPrint() && line.fileWords.empty()) line.error = "--print needs a structogram file";
    if (!line.BatchPrint() && (!line.printOutput.empty() || line.printActive))
      line.error = "--output and --active need --print or --generate";
  }
  return line;
}

std::string ResolveFileWord(std::string_view word, std::string_view baseDir) {
  std::string path(word);
  const std::size_t slash = path.rfind(kPathSeparator);
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The search starts at the file name, so a dot in a directory does not count: "a.b/prog" becomes
  // "a.b/prog.SMD".
  if (path.find('.', nameStart) == std::string::npos) path += ".SMD";
  // baseDir is joined as it stands, so it must end with a separator or be empty.
  if (slash == std::string::npos) path = std::string(baseDir) + path;
  return path;
}

}  // namespace zelm
