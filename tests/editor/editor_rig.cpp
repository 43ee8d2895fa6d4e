// Script parsing and text helpers of the editor rig.
#include "editor_rig.h"

#include <map>

namespace zelm::test {

// Turns a script string into key codes, and moves text between plain string vectors and the
// editor's line list. The codes go to ScriptedInput::AddKeys, which queues them in order and makes
// a pause of each kWaitCode. EditorRig fills its text before a run and reads it back afterwards
// for comparison.
std::vector<int> Keys(std::string_view script) {
  // The transparent comparator std::less<> lets find take the string_view cut from the script
  // without building a std::string.
  static const std::map<std::string, int, std::less<>> kNamed = {
      {"Enter", 13},
      {"Esc", 27},
      {"Tab", 9},
      {"BS", 8},
      {"F1", ExtendedKey(EditorScan::kF1)},
      {"F10", ExtendedKey(EditorScan::kF10)},
      {"F11", ExtendedKey(EditorScan::kF11)},
      {"F12", ExtendedKey(EditorScan::kF12)},
      {"F2", ExtendedKey(0x3C)},
      {"Home", ExtendedKey(EditorScan::kHome)},
      {"End", ExtendedKey(EditorScan::kEnd)},
      {"Up", ExtendedKey(EditorScan::kUp)},
      {"Down", ExtendedKey(EditorScan::kDown)},
      {"Left", ExtendedKey(EditorScan::kLeft)},
      {"Right", ExtendedKey(EditorScan::kRight)},
      {"PgUp", ExtendedKey(EditorScan::kPgUp)},
      {"PgDn", ExtendedKey(EditorScan::kPgDn)},
      {"Ins", ExtendedKey(EditorScan::kIns)},
      {"Del", ExtendedKey(EditorScan::kDel)},
      {"AltF4", ExtendedKey(EditorScan::kAltF4)},
      {"Wait", kWaitCode},
      {"CtrlLeft", ExtendedKey(EditorScan::kCtrlLeft)},
      {"CtrlRight", ExtendedKey(EditorScan::kCtrlRight)},
      {"CtrlHome", ExtendedKey(EditorScan::kCtrlHome)},
      {"CtrlEnd", ExtendedKey(EditorScan::kCtrlEnd)},
      {"CtrlPgUp", ExtendedKey(EditorScan::kCtrlPgUp)},
      {"CtrlPgDn", ExtendedKey(EditorScan::kCtrlPgDn)},
      {"WheelUp", ExtendedKey(EditorScan::kWheelUp)},
      {"WheelDown", ExtendedKey(EditorScan::kWheelDown)},
  };
  std::vector<int> codes;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // A caret counts only before A to Z, so "^QFtwo" gives Ctrl+Q and then four typed letters;
    // before anything else, or at the end, it is typed as itself.
    if (c == '^' && i + 1 < script.size() && script[i + 1] >= 'A' && script[i + 1] <= 'Z') {
      codes.push_back(Ctrl(script[++i]));
    } else if (c == '<' && script.find('>', i) != std::string_view::npos) {
      const std::size_t end = script.find('>', i);
      const auto name = script.substr(i + 1, end - i - 1);
      const auto it = kNamed.find(name);
      // An unknown name fails the test but adds no code, and parsing goes on after the '>'.
      if (it == kNamed.end()) {
        ADD_FAILURE() << "unknown key <" << name << ">";
      } else {
        codes.push_back(it->second);
      }
      i = end;
    } else {
      // Going through unsigned char keeps "\x84" at 132; where char is signed, "\xFF" would
      // otherwise become -1, which is kWaitCode.
      codes.push_back(static_cast<unsigned char>(c));
    }
  }
  return codes;
}

void FillText(TextLines& text, const std::vector<std::string>& lines) {
  FreeText(text);
  // A failed ASSERT_TRUE leaves only this function, so the caller carries on with a shorter text.
  for (const std::string& line : lines) ASSERT_TRUE(AppendLine(text, line));
}

std::vector<std::string> LinesOf(const TextLines& text) {
  std::vector<std::string> lines;
  for (const LineNode* node = text.First(); node != nullptr; node = node->next) {
    lines.emplace_back(node->line.View());
  }
  return lines;
}

}  // namespace zelm::test
