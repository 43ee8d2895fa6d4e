#pragma once
// The BIOS tick count (18.2 ticks per second, 65536 / 1193180 s each) and millisecond delays.
// RealClock reads a monotonic clock; VirtualClock moves only when the program waits (Idle, a
// delay) so that tests and scripts never sleep and click timing is exact.
#include <cstdint>

namespace zelm {

// Length of one BIOS tick in nanoseconds.
inline constexpr std::uint64_t kTickNanoseconds = 54925494;

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since the platform started; never blocks.
  virtual std::uint32_t Ticks() const = 0;
  // Nanoseconds since the platform started.
  virtual std::uint64_t Nanoseconds() const = 0;
  // Lets `milliseconds` pass: the real clock sleeps, the virtual one advances.
  virtual void Delay(std::uint32_t milliseconds) = 0;
  virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  std::uint32_t Ticks() const override;
  std::uint64_t Nanoseconds() const override;
  void Delay(std::uint32_t milliseconds) override;
  bool IsVirtual() const override { return false; }

 private:
  std::uint64_t start_;
};

class VirtualClock final : public Clock {
 public:
  std::uint32_t Ticks() const override;
  std::uint64_t Nanoseconds() const override { return now_; }
  void Delay(std::uint32_t milliseconds) override;
  bool IsVirtual() const override { return true; }

  void AdvanceTicks(std::uint32_t ticks);
  // Moves forward to the start of `tick`; never backwards.
  void JumpToTick(std::uint32_t tick);

 private:
  std::uint64_t now_ = 0;
};

}  // namespace zelm
