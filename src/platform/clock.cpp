// BIOS ticks from the monotonic clock, or from a clock that moves only when told to.
#include "platform/clock.h"

#include <time.h>

namespace zelm {
namespace {

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
}

}  // namespace

RealClock::RealClock() : start_(MonotonicNs()) {}

std::uint64_t RealClock::Nanoseconds() const { return MonotonicNs() - start_; }

// Partial ticks are cut off: one second is 1000000000 / 54925494, which gives 18.
std::uint32_t RealClock::Ticks() const {
  return static_cast<std::uint32_t>(Nanoseconds() / kTickNanoseconds);
}

void RealClock::Delay(std::uint32_t milliseconds) {
  // nanosleep rejects a nanosecond part of 1000000000 or more, hence the split: 1500 ms becomes 1
  // s and 500000000 ns.
  timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  // A signal cuts the sleep short and leaves the remaining time in ts, so the next round sleeps
  // only the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

std::uint32_t VirtualClock::Ticks() const {
  return static_cast<std::uint32_t>(now_ / kTickNanoseconds);
}

void VirtualClock::Delay(std::uint32_t milliseconds) {
  now_ += std::uint64_t(milliseconds) * 1000000u;
}

// Lands on the start of a tick: from the middle of tick 1, advancing by 1 moves half a tick.
void VirtualClock::AdvanceTicks(std::uint32_t ticks) { JumpToTick(Ticks() + ticks); }

void VirtualClock::JumpToTick(std::uint32_t tick) {
  const std::uint64_t at = std::uint64_t(tick) * kTickNanoseconds;
  if (at > now_) now_ = at;
}

}  // namespace zelm
