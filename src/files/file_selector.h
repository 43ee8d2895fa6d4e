#pragma once
// The file selector: a modal 268 × 194 dialog in which the user walks through directories and
// picks a file, with the pointer or the keys (Enter OK, Esc cancel, Up/Down one entry, PgUp/PgDn
// one page). It shows the path, the entry count, the first visible position, the extension
// filter, the drive and, in saving mode, a name field where a new file name can be typed. Every
// command that reads or writes a file by name goes through it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/error_code.h"

namespace zelm {

class Files;
struct Ui;

// The rectangles the dialog reacts to, numbered as its area table.
enum SelectorArea : int {
  kSelCancel = 1,
  kSelNameField = 2,
  kSelExtensionField = 3,
  kSelDriveField = 4,
  kSelPageUp = 5,
  kSelPageDown = 6,
  kSelEntryUp = 7,
  kSelEntryDown = 8,
  kSelFirstRow = 9,
  kSelLastRow = 18,
  kSelScrollBar = 19,
  kSelOk = 20,
};

inline constexpr int kSelectorWidth = 268;
inline constexpr int kSelectorHeight = 194;
// Every kind of directory entry; what all callers search with.
inline constexpr std::uint8_t kSelectAllEntries = 63;
// The name field shows 8 characters and scrolls for names up to the file system's 255 bytes.
inline constexpr std::size_t kSelectNameChars = 8;
inline constexpr std::size_t kSelectNameMax = 255;

// Why a name typed in the name field cannot be a file in `directory`, as the German text of an
// error box; empty when it can. UTF-8 name, without the directory.
std::string FileNameProblem(std::string_view name, std::string_view directory);

struct SelectorColours {
  std::uint8_t background = 7;
  std::uint8_t titleFrame = 0;
  std::uint8_t text = 0;
  std::uint8_t titleText = 15;
  std::uint8_t listText = 15;
  std::uint8_t listBackground = 7;
  std::uint8_t shadow = 8;
};

// Where the dialog stands and how it looks; fixed for a screen at start-up. savingMode is set by
// the caller before each call.
struct SelectorSettings {
  int x = 184;
  int y = 140;
  SelectorColours colours;
  bool savingMode = false;
};

// The dialog centred on a screen with the largest coordinates maxX, maxY: corner (8c, 10r) with
// c = (maxX - 264) div 16 and r = (maxY - 190) div 20; the colours of a colour screen, or of a
// monochrome or four-colour one.
SelectorSettings SelectorSettingsFor(int maxX, int maxY, bool monochrome);

// The selector's rectangle for an area, relative to the dialog's corner.
struct SelectorRect {
  int x = 0, y = 0, width = 0, height = 0;
};
SelectorRect SelectorAreaRect(int area);

// Runs the dialog. directory (ending in "/"): where it starts; on return where the user ended
// (restored on cancel). mask: the filter, e.g. "*.SMD"; on return the filter the user set
// without "*.". fileName: in, a name whose extension becomes the filter and whose name part is
// offered in saving mode; out, the chosen file with its full path. A directory that cannot be
// read shows the DOS error box and ends the dialog with that error (not cancelled; the
// directory is the one it was opened with). OK without a file name ends it as cancelled.
ErrorCode SelectFile(Ui& ui, const Files& files, const SelectorSettings& settings,
                     std::string& directory, std::string& mask, std::string_view title,
                     std::uint8_t attributes, std::string& fileName, bool& cancelled);

// SelectFile as its callers use it: after a disk error 1 to 4 without a cancel, directory
// becomes programDirectory and the dialog opens again there; not when the failed dialog had
// itself been opened in programDirectory, so that a broken program directory cannot trap the
// user in a row of error boxes. Any other error also sets directory to programDirectory. True
// when a file was chosen (fileName holds it); fileName is unchanged otherwise.
bool ChooseFile(Ui& ui, const Files& files, const SelectorSettings& settings,
                std::string& directory, const std::string& programDirectory, std::string& mask,
                std::string_view title, std::string& fileName);

}  // namespace zelm
