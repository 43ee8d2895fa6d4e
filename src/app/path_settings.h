#pragma once
// PathSettings: the directories Zelm reads from and writes to, and the INI file Zelm.INI that
// keeps them between runs. Every directory ends with the path separator. Reading looks for each
// key anywhere in an upper-case copy of every line and takes the text after the line's first
// colon as the value; directories are expanded to absolute paths. Writing produces one line per
// key, the key padded to nine characters, then ":" and the value.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zelm {

inline constexpr char kPathSeparator = '/';
inline constexpr const char* kIniFileName = "Zelm.INI";
inline constexpr std::size_t kExtDriverNameMax = 12;

// Console line shown before start-up ends with the exit code for a bad EXTMODE value.
inline constexpr const char* kBadModeNumberLine =
    "Fehlerhaftes Zahlenformat f\x81r die Modus-Nummer in der INI-Datei!";

struct PathSettings {
  std::string startDirectory{kPathSeparator};
  std::string programDirectory{kPathSeparator};
  std::string driversDir{kPathSeparator};
  std::string fontsDir{kPathSeparator};
  std::string printersDir{kPathSeparator};
  std::string outputsDir{kPathSeparator};
  std::string smdLoadDir{kPathSeparator};
  std::string smdSaveDir{kPathSeparator};
  std::string ssdDir{kPathSeparator};
  std::string ssdOutDir{kPathSeparator};
  std::string extDriverName;  // without ".BGI"; empty: no additional driver
  std::int16_t extDriverMode = 0;
};

// Turns a directory as written in the INI file into an absolute path (the platform's expansion).
using PathExpander = std::function<std::string(std::string_view)>;

// dir with a separator appended when it does not already end in one.
std::string WithTrailingSeparator(std::string dir);

// The directories without an INI file: Zelm's own data (graphics modes, fonts, printer drivers,
// language definitions) from programDirectory; the user's files (programs to load and save,
// generated sources, print redirections) in startDirectory, where the user started Zelm.
void UseDefaultDirectories(PathSettings& settings);

// Applies the lines of an INI file to settings. Returns the exit code start-up must end with:
// kExitBadModeNumber (996) when an EXTMODE value is not a 16-bit integer (reading stops there),
// otherwise 0. Lines end in LF or CR LF; a line without a colon carries no value and sets nothing.
int ApplyIniText(std::string_view text, PathSettings& settings, const PathExpander& expand);

// The INI file's content for settings, lines ending in CR LF.
std::string FormatIniText(const PathSettings& settings);

}  // namespace zelm
