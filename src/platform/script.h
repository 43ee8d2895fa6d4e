#pragma once
// The input script of the headless back end: one command a line, "#" starts a comment,
// coordinates are screen pixels, times are BIOS ticks:
//   move X Y | press B | release B | click B | wait N | key NAME | text "..." |
//   screenshot PATH | signal NAME | hold MODIFIERS          (B = left, right or middle)
// "hold" sets the Shift, Ctrl and Alt keys held from then on: "shift", "ctrl", "alt" joined by
// "+", or "none".
// Each event gets the time at which it becomes due: the running sum of the waits and of the one
// tick inside every click.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_map.h"

namespace zelm {

struct ScriptEvent {
  enum class Type { kMove, kPress, kRelease, kKey, kScreenshot, kSignal, kHold };
  Type type = Type::kMove;
  std::uint32_t tick = 0;
  int x = 0, y = 0;             // kMove
  std::uint8_t button = 0;      // kPress, kRelease: 1, 2 or 4
  KeyStroke key{};              // kKey
  std::uint8_t shiftFlags = 0;  // kKey: the shift flags while the key is read (Ctrl+Shift+Z)
  std::string path;             // kScreenshot
  int signal = 0;               // kSignal
  int line = 0;                 // source line, for messages
};

struct Script {
  std::vector<ScriptEvent> events;
  // The running sum of all waits and clicks: a trailing "wait N" keeps the script going for N
  // ticks after its last event.
  std::uint32_t endTick = 0;
};

struct ScriptError {
  int line = 0;  // 0: no error; -1: the file cannot be read
  std::string message;
  bool Ok() const { return line == 0; }
};

ScriptError ParseScript(std::string_view text, Script& script);
ScriptError LoadScript(const std::string& path, Script& script);
// TERM, HUP, INT, SEGV, BUS, FPE, ABRT, USR1, USR2 (optionally with a "SIG" prefix), or 0.
int SignalNumber(std::string_view name);

}  // namespace zelm
