// Reading and writing the INI file's text. Finding the file and the disk access are start-up's.
#include "app/path_settings.h"

#include <charconv>
#include <string>

#include "app/exit_codes.h"
#include "ui/text_helpers.h"

namespace zelm {
namespace {

// Parses a decimal 16-bit integer, allowing blanks around it.
bool ParseModeNumber(std::string_view text, std::int16_t& out) {
  const std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  // from_chars accepts a minus sign but no plus, so one plus is removed first: " +12 " gives 12,
  // while "++12" fails the next test.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops without an error at the first character that does not fit, so the end is
  // compared too; otherwise "12x" would pass as 12.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return false;
  // 40000 fits an int but is refused here. On each failure out keeps its old value.
  if (value < INT16_MIN || value > INT16_MAX) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

void AppendIniLine(std::string& out, std::string_view key, std::string_view value) {
  std::string padded(key);
  // resize would also cut a key longer than nine characters; the longest one written below,
  // PRINTERS, has eight.
  padded.resize(9, ' ');
  out += padded;
  out += ':';
  out += value;
  out += "\r\n";
}

}  // namespace

std::string WithTrailingSeparator(std::string dir) {
  // An empty directory becomes "/", the root.
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

void UseDefaultDirectories(PathSettings& s) {
  for (std::string* dir : {&s.driversDir, &s.fontsDir, &s.printersDir, &s.ssdDir})
    *dir = s.programDirectory;
  for (std::string* dir : {&s.outputsDir, &s.smdLoadDir, &s.smdSaveDir, &s.ssdOutDir})
    *dir = s.startDirectory;
}

int ApplyIniText(std::string_view text, PathSettings& s, const PathExpander& expand) {
  const auto directory = [&](std::string_view value) {
    // Expansion comes first, so the separator is checked on the final path.
    return WithTrailingSeparator(expand(value));
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without LF still counts: end becomes the text size, and start then lies beyond
    // it, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Only the first colon separates, so later ones stay in the value: "SSD:a:b" gives "a:b".
    const std::string_view value = line.substr(colon + 1);
    // Keys are looked for before the colon only: a directory whose name holds a key word (a
    // checkout in ".../smd-tools/") must not set that key's directory too.
    const std::string upper = UpperCase(line.substr(0, colon));
    const auto has = [&](std::string_view key) { return upper.find(key) != std::string::npos; };

    if (has("DRIVERS")) s.driversDir = directory(value);
    if (has("FONTS")) s.fontsDir = directory(value);
    if (has("PRINTERS")) s.printersDir = directory(value);
    if (has("OUTPUTS")) s.outputsDir = directory(value);
    // "SSD_OUT" contains "SSD", so the longer key is tested first; with two separate tests its
    // line would set ssdDir as well.
    if (has("SSD_OUT")) {
      s.ssdOutDir = directory(value);
    } else if (has("SSD")) {
      s.ssdDir = directory(value);
    }
    if (has("SMD")) {
      // One key serves both directories, and FormatIniText writes smdLoadDir under it.
      s.smdLoadDir = directory(value);
      s.smdSaveDir = s.smdLoadDir;
    }
    if (has("EXTBGI")) s.extDriverName = std::string(value.substr(0, kExtDriverNameMax));
    // Settings from the lines before this one stay applied when reading stops here.
    if (has("EXTMODE") && !ParseModeNumber(value, s.extDriverMode)) return kExitBadModeNumber;
  }
  return kExitNormal;
}

std::string FormatIniText(const PathSettings& s) {
  std::string out;
  AppendIniLine(out, "DRIVERS", s.driversDir);
  AppendIniLine(out, "FONTS", s.fontsDir);
  AppendIniLine(out, "PRINTERS", s.printersDir);
  AppendIniLine(out, "OUTPUTS", s.outputsDir);
  AppendIniLine(out, "SMD", s.smdLoadDir);
  AppendIniLine(out, "SSD", s.ssdDir);
  AppendIniLine(out, "SSD_OUT", s.ssdOutDir);
  // Without a driver name both lines are left out, and reading such a text leaves both fields as
  // they were.
  if (!s.extDriverName.empty()) {
    AppendIniLine(out, "EXTBGI", s.extDriverName);
    AppendIniLine(out, "EXTMODE", std::to_string(s.extDriverMode));
  }
  return out;
}

}  // namespace zelm
