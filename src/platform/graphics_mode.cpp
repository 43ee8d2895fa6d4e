// Mode files: the project's own "driver files", one graphics mode per line.
#include "platform/graphics_mode.h"

#include <cctype>
#include <charconv>
#include <string>

namespace zelm {
namespace {

// Splits a line into whitespace-separated words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    // Trailing whitespace leaves j == i at the end of the line, so no empty word is stored.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be a decimal number that fits an int: "16" passes, while "16x" fails because
// parsing stops at the x. A leading "+" fails too, as from_chars does not accept it.
bool ToInt(std::string_view s, int& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

bool IsDriverKeyword(std::string_view s) {
  if (s.size() != 6) return false;
  const char* kw = "DRIVER";
  for (int i = 0; i < 6; ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != kw[i]) return false;
  return true;
}

}  // namespace

// Clears `modes` first, but on an error the modes accepted before the bad line stay in it, so
// check the result before using them.
GraphError ParseModeFile(std::string_view text, int driver, std::vector<GraphicsMode>& modes) {
  modes.clear();
  int section = -1;  // -1: lines before any DRIVER line belong to every driver
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    // On a last line without a newline, nl is npos and substr takes all the rest. A carriage
    // return before the newline counts as whitespace in Words.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const auto words = Words(line);
    if (words.empty()) continue;
    if (IsDriverKeyword(words[0])) {
      if (words.size() != 2 || !ToInt(words[1], section)) return kGrInvalidDriver;
      continue;
    }
    GraphicsMode m;
    if (words.size() != 5 || !ToInt(words[0], m.mode) || !ToInt(words[1], m.width) ||
        !ToInt(words[2], m.height) || !ToInt(words[3], m.colours) || !ToInt(words[4], m.aspectX))
      return kGrInvalidDriver;
    // Up to 256 colours keeps each palette index within the framebuffer's one byte per pixel.
    if (m.mode < 0 || m.width < 1 || m.width > 4096 || m.height < 1 || m.height > 4096 ||
        m.colours < 2 || m.colours > 256 || m.aspectX < 1)
      return kGrInvalidDriver;
    // Skipping comes after the checks, so a malformed line in another driver's section still fails
    // the whole file.
    if (section != -1 && section != driver) continue;
    m.driver = driver;
    modes.push_back(m);
  }
  return kGrOk;
}

std::string StandardDriverFile(int driver) {
  switch (driver) {
    case 1:
    case 2:
      return "CGA.BGI";
    case 3:
    case 4:
    case 5:
    case 9:
      return "EGAVGA.BGI";
    case 6:
      return "IBM8514.BGI";
    case 7:
      return "HERC.BGI";
    case 8:
      return "ATT.BGI";
    case 10:
      return "PC3270.BGI";
    // Covers kDetect and the user drivers from 11 up.
    default:
      return {};
  }
}

}  // namespace zelm
