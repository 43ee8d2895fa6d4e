// The BIOS keyboard buffer.
#include "platform/keyboard.h"

#include <cassert>

#include "platform/input_pump.h"

namespace zelm {

// Key and flag queries poll the pump, which feeds keys through Push, before they look at the
// state. Rejected characters are counted in Push and reported once the pump has returned. ReadKey
// alternates idling and polling until a key is there.
void Keyboard::Poll() {
  if (pump_ != nullptr) pump_->PollInput(InputKind::kKeyboard);
  ReportRejected();
}

void Keyboard::ReportRejected() {
  while (rejected_ > 0) {
    // Counted down before the callback, so a callback that queries the keyboard again does not
    // report the same character twice.
    --rejected_;
    if (onRejectedCharacter) onRejectedCharacter();
  }
}

bool Keyboard::KeyWaiting() {
  Poll();
  return !buffer_.empty();
}

std::optional<KeyStroke> Keyboard::PeekKey() {
  Poll();
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

KeyStroke Keyboard::ReadKey() {
  Poll();
  while (buffer_.empty()) {
    assert(pump_ != nullptr && "a keyboard without input source would wait forever");
    if (pump_ == nullptr) return KeyStroke{};
    pump_->Idle();
    Poll();
  }
  const KeyStroke key = buffer_.front();
  buffer_.pop_front();
  return key;
}

std::uint8_t Keyboard::ShiftFlags() {
  Poll();
  return shiftFlags_;
}

bool Keyboard::Push(KeyStroke key) {
  if (key == kRejectedCharacter) {
    ++rejected_;
    return true;
  }
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(key);
  return true;
}

}  // namespace zelm
