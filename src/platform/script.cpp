// Parser of the headless input script.
#include "platform/script.h"

#include <signal.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/files.h"
#include "platform/keyboard.h"

namespace zelm {
namespace {

// The BIOS shift flags of the modifiers held with a scripted key.
std::uint8_t ShiftFlagsOf(unsigned modifiers) {
  // Key names do not tell left from right, so Shift is reported as the left key.
  std::uint8_t flags = 0;
  if (modifiers & kModShift) flags |= kShiftLeft;
  if (modifiers & kModCtrl) flags |= kShiftCtrl;
  if (modifiers & kModAlt) flags |= kShiftAlt;
  return flags;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Cuts the first word off `s` and leaves `s` trimmed, so an empty `s` afterwards means that no
// argument is left. With nothing to read it returns an empty word, which the argument checks of
// the callers refuse.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  std::size_t i = 0;
  while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  std::string_view w = s.substr(0, i);
  s = Trim(s.substr(i));
  return w;
}

bool ToInt(std::string_view s, long& v) {
  // The whole word must be used up: "-5" is a number, "12x" and an empty word are not.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

std::uint8_t ButtonOf(std::string_view name) {
  if (name == "left") return 1;
  if (name == "right") return 2;
  if (name == "middle") return 4;
  return 0;
}

// Removes a trailing comment: a "#" at the start of the line or after a blank, outside quotes.
std::string_view StripComment(std::string_view line) {
  // `screenshot a#b.png # note` loses only "# note", because the first "#" follows a letter. Each
  // quote toggles the state; there is no escape character.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted &&
        (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return line.substr(0, i);
  }
  return line;
}

// "shift", "ctrl", "alt" joined by "+" (case ignored), or "none": the keyboard's shift flags.
std::optional<std::uint8_t> HeldModifiers(std::string_view names) {
  // A bare "hold" is an error; letting go of the keys takes an explicit "none".
  if (names.empty()) return std::nullopt;
  std::uint8_t flags = 0;
  while (!names.empty()) {
    // "Ctrl+Shift" takes two passes and gives kShiftCtrl | kShiftLeft. Without a "+" the rest of
    // the text is the name.
    const std::size_t plus = names.find('+');
    std::string name(names.substr(0, plus));
    names = plus == std::string_view::npos ? std::string_view() : names.substr(plus + 1);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "shift") {
      flags |= kShiftLeft;
    } else if (name == "ctrl") {
      flags |= kShiftCtrl;
    } else if (name == "alt") {
      flags |= kShiftAlt;
    } else if (name != "none") {
      return std::nullopt;
    }
  }
  return flags;
}

}  // namespace

int SignalNumber(std::string_view name) {
  // The prefix goes only when something follows it. The comparison is case-sensitive, so "SIGTERM"
  // and "TERM" match but "term" gives 0.
  if (name.size() > 3 && name.substr(0, 3) == "SIG") name.remove_prefix(3);
  struct Entry {
    const char* name;
    int number;
  };
  static constexpr Entry kSignals[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP},   {"INT", SIGINT},
                                       {"SEGV", SIGSEGV}, {"BUS", SIGBUS},   {"FPE", SIGFPE},
                                       {"ABRT", SIGABRT}, {"USR1", SIGUSR1}, {"USR2", SIGUSR2}};
  for (const Entry& e : kSignals)
    if (name == e.name) return e.number;
  return 0;
}

ScriptError ParseScript(std::string_view text, Script& script) {
  script.events.clear();
  script.endTick = 0;
  // The due time of the next event. Only wait and click advance it, so other commands in a row
  // share one tick and keep their order in the list.
  std::uint32_t now = 0;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    line = Trim(StripComment(line));
    if (line.empty()) continue;
    // Drops the events gathered so far, so a faulty script never runs in part; endTick is still 0
    // at this point.
    auto error = [&](const std::string& what) {
      script.events.clear();
      return ScriptError{lineNo, what};
    };
    std::string_view rest = line;
    const std::string_view cmd = NextWord(rest);
    ScriptEvent ev;
    ev.line = lineNo;
    ev.tick = now;
    if (cmd == "move") {
      long x, y;
      // The || operators evaluate from left to right, which is what makes the first word X and the
      // second Y.
      if (!ToInt(NextWord(rest), x) || !ToInt(NextWord(rest), y) || !rest.empty())
        return error("move needs X and Y");
      ev.type = ScriptEvent::Type::kMove;
      ev.x = int(x);
      ev.y = int(y);
      script.events.push_back(ev);
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
      ev.button = ButtonOf(NextWord(rest));
      if (ev.button == 0 || !rest.empty())
        return error(std::string(cmd) + " needs left, right or middle");
      ev.type = cmd == "release" ? ScriptEvent::Type::kRelease : ScriptEvent::Type::kPress;
      script.events.push_back(ev);
      if (cmd == "click") {
        // After "wait 5", a "click left" presses at tick 5 and releases at tick 6; the next
        // command also starts at tick 6.
        ++now;
        ev.type = ScriptEvent::Type::kRelease;
        ev.tick = now;
        script.events.push_back(ev);
      }
    } else if (cmd == "wait") {
      long n;
      if (!ToInt(NextWord(rest), n) || n < 0 || !rest.empty())
        return error("wait needs a tick count");
      now += std::uint32_t(n);
    } else if (cmd == "key") {
      auto key = ParseKeyName(rest);
      if (rest.empty() || !key) return error("unknown key: " + std::string(rest));
      ev.type = ScriptEvent::Type::kKey;
      ev.key = *key;
      // The flags travel beside the key code, so that a reader can ask for the modifiers held with
      // this key.
      ev.shiftFlags = ShiftFlagsOf(KeyNameModifiers(rest));
      script.events.push_back(ev);
      ev.shiftFlags = 0;
    } else if (cmd == "text") {
      // The length test refuses a lone quote, which is both first and last character. Only the
      // outer pair is removed; quotes inside are typed.
      if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        return error("text needs a quoted string");
      for (const KeyStroke& k : TextToKeys(rest.substr(1, rest.size() - 2))) {
        ev.type = ScriptEvent::Type::kKey;
        ev.key = k;
        script.events.push_back(ev);
      }
    } else if (cmd == "screenshot") {
      if (rest.empty()) return error("screenshot needs a path");
      ev.type = ScriptEvent::Type::kScreenshot;
      // The path is the whole rest of the line, so it may contain blanks.
      ev.path = std::string(rest);
      script.events.push_back(ev);
    } else if (cmd == "signal") {
      // Resolved while parsing, so an unknown name is reported with its line and not in the middle
      // of a run.
      ev.signal = SignalNumber(NextWord(rest));
      if (ev.signal == 0 || !rest.empty()) return error("unknown signal");
      ev.type = ScriptEvent::Type::kSignal;
      script.events.push_back(ev);
    } else if (cmd == "hold") {
      // The optional keeps "none", a valid 0, apart from a name that is not known.
      const std::optional<std::uint8_t> flags = HeldModifiers(NextWord(rest));
      if (!flags || !rest.empty()) return error("hold needs shift, ctrl, alt or none");
      ev.type = ScriptEvent::Type::kHold;
      ev.shiftFlags = *flags;
      script.events.push_back(ev);
    } else {
      return error("unknown command: " + std::string(cmd));
    }
  }
  // "wait 3", "click left", "wait 2" end at tick 3 + 1 + 2 = 6, although the last event is due at
  // 4.
  script.endTick = now;
  return {};
}

ScriptError LoadScript(const std::string& path, Script& script) {
  std::string text;
  // Line -1 cannot be mistaken for a script line; `script` is left unchanged in this case.
  if (Files().ReadRegularFile(path, text) != kOk) return {-1, "cannot read " + path};
  return ParseScript(text, script);
}

}  // namespace zelm
