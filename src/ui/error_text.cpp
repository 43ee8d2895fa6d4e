// Origin labels and the message-file lookup (see error_text.h).
#include "ui/error_text.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "platform/files.h"
#include "ui/text_helpers.h"

namespace zelm {

namespace {

struct OriginEntry {
  int unit;  // code div 100
  const char* label;
};

// Every unit's hundred and the label that names it in error boxes (blanks are part of the
// labels: the unit names are padded so that the dashes line up).
constexpr std::array<OriginEntry, 14> kOrigins{{
    {0, "Laufzeitbibliothek:|"},
    {2, "Laufzeitbibliothek:|"},
    {1, "Diskettenzugriff:|"},
    {8, "Grafiktreiber:|"},
    {9, "Zelm-Installation:|"},
    {10, "S_OutPRT - Druckerausgabe:|"},
    {11, "S_OutPut - Obere Ausgabeeinheit:|"},
    {12, "STR_DSK  - Disketten-I/O:|"},
    {13, "STR_IO_U - Tarni-Bibliothek:|"},
    {14, "Struk_U  - Datenbaum:|"},
    {15, "Tree_3D  - Zeigerbaum:|"},
    {16, "Work_U   - Formatierungsarbeiten:|"},
    {20, "OutText  - Vektorzeichen:|"},
    {67, "XPrinter - Druckfeldausgabe:|"},
}};

constexpr const char* kUnknownOrigin = "Ort nicht gefunden:";
constexpr const char* kNoMessageFile = "Datei ERROR.MSG nicht gefunden!";
constexpr const char* kUnknownError = "Unbekannter Fehler! Nr:>";
// A message file holds a few hundred short lines; anything much larger is not one.
constexpr std::size_t kMaxMessageFileBytes = std::size_t(1) << 20;

// The message file in the program directory, found regardless of case when the exact name is
// missing.
std::string MessageFilePath(std::string_view programDirectory) {
  const Files files;
  return files.FindDataFile(Files::Join(
      programDirectory.empty() ? std::string_view(".") : programDirectory, kMessageFileName));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The entry's text when line is the entry of key, as the lookup defines a match: the first
// occurrence of the key must not be followed by a digit.
bool MatchLine(const std::string& line, const std::string& key, std::string& text) {
  const auto at = line.find(key);
  if (at == std::string::npos) return false;
  const auto after = at + key.size();
  if (after < line.size() && IsDigit(line[after])) return false;
  const auto colon = line.find(':');
  text = TrimLeft(colon == std::string::npos ? std::string_view(line)
                                             : std::string_view(line).substr(colon + 1));
  return true;
}

}  // namespace

std::string OriginLabel(ErrorCode code) {
  const int unit = code / 100;
  for (const auto& origin : kOrigins) {
    if (origin.unit == unit) return origin.label;
  }
  return kUnknownOrigin + std::to_string(code);
}

std::string ErrorText(std::string_view programDirectory, ErrorCode code) {
  const auto path = MessageFilePath(programDirectory);
  // Only a regular file, read without blocking: a pipe or a device in its place is no message
  // file.
  std::string bytes;
  if (Files().ReadRegularFile(path, bytes, kMaxMessageFileBytes) != kOk) {
    return kNoMessageFile;
  }
  std::istringstream file(std::move(bytes));
  const std::string key = std::to_string(code);
  std::string line;
  std::string text;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) > kMaxStringLength) line.resize(kMaxStringLength);
    if (MatchLine(line, key, text)) return text;
  }
  return kUnknownError + key + "<";
}

}  // namespace zelm
