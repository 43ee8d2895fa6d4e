#pragma once
// The editor's key reader: waits for a key or pointer action with a blinking cursor and turns it
// into a command code. Extended keys become a code or a two-code sequence (the second half is
// kept as the pending code); ^P makes the next key literal; pointer motion steers the cursor when
// mouse steering is on; a pointer button gives the accept code 30.
#include <cstdint>

#include "editor/editor_devices.h"

namespace zelm {

// Ticks between two changes of the blinking cursor. The blink is timed by the clock rather than
// counted in polls, because an idle poll here sleeps instead of spinning, so a poll count would
// make the period depend on the machine and the back end (600 polls took seconds).
inline constexpr std::uint32_t kCursorBlinkTicks = 5;

class KeyReader {
 public:
  KeyReader(EditorScreen& screen, EditorInput& input, const bool& mouseSteering)
      : screen_(screen), input_(input), mouseSteering_(mouseSteering) {}

  // Waits with the cursor at window cell (column, row) and gives the next command code.
  std::uint8_t ReadKeyCommand(int column, int row);
  // The second half of a two-code key (or of a literal extended key) is waiting.
  bool HasPending() const { return pending_ != 0; }
  // The literal flag of ^P is set.
  bool LiteralPending() const { return literal_; }

 private:
  // One input with the blinking cursor: a character code, 0 for an extended key (its scan code
  // is kept), or a cursor command made from the pointer.
  std::uint8_t WaitInput(int column, int row);

  EditorScreen& screen_;
  EditorInput& input_;
  const bool& mouseSteering_;
  std::uint8_t pending_ = 0;
  bool literal_ = false;
  int scanWaiting_ = -1;
};

}  // namespace zelm
