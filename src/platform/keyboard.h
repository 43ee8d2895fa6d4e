#pragma once
// The BIOS keyboard buffer: (character, scan code) pairs in arrival order, 15 places as on a
// PC (a key arriving at a full buffer is dropped), and the shift flags byte.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/key_map.h"

namespace zelm {

class InputPump;

// Bits of the BIOS shift flags byte (0040h:0017h).
enum ShiftFlag : std::uint8_t {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
  kShiftScrollLock = 0x10,
  kShiftNumLock = 0x20,
  kShiftCapsLock = 0x40,
  kShiftInsert = 0x80,
};

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  void AttachPump(InputPump* pump) { pump_ = pump; }

  // A key is waiting; never blocks.
  bool KeyWaiting();
  // The next key without removing it; never blocks.
  std::optional<KeyStroke> PeekKey();
  // Removes and returns the next key, idling until one arrives.
  KeyStroke ReadKey();
  std::uint8_t ShiftFlags();

  // Called (outside the input back end) for each typed character that code page 437 cannot
  // hold, at the point where it would have entered the buffer; the program beeps there.
  std::function<void()> onRejectedCharacter;

  // Back-end side. Returns false when the buffer was full and the key was dropped. A
  // kRejectedCharacter is not kept but counted for onRejectedCharacter.
  bool Push(KeyStroke key);
  void SetShiftFlags(std::uint8_t flags) { shiftFlags_ = flags; }
  void Clear() { buffer_.clear(); }
  std::size_t Size() const { return buffer_.size(); }
  bool Full() const { return buffer_.size() >= kCapacity; }

 private:
  void Poll();
  void ReportRejected();

  InputPump* pump_ = nullptr;
  std::deque<KeyStroke> buffer_;
  std::uint8_t shiftFlags_ = 0;
  int rejected_ = 0;
};

}  // namespace zelm
