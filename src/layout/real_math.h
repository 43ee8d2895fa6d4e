#pragma once
// Rounding as the layout and drawing need it: Round goes to the nearest integer with halves to
// the even neighbour, Trunc drops the fraction; both work on extended-precision reals.
// StoreGeometry saturates a computed size or offset to the range of the records instead of letting
// it wrap; the range leaves room for sums of a few of them in an int. Store16 does the same for
// the 16-bit fields of the printer records.
#include <cmath>
#include <cstdint>
#include <limits>

namespace zelm {

inline long long Round(long double x) {
  if (!std::isfinite(x)) return 0;
  // rintl rounds exactly as nearbyintl does (the current mode: halves to even); it may raise the
  // inexact flag, which nothing here reads, and is many times faster.
  return static_cast<long long>(std::rintl(x));
}

inline long long Trunc(long double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<long long>(x);
}

// Largest size or offset a layout record holds (far beyond any structogram that fits in memory).
inline constexpr long long kMaxGeometry = (1LL << 29) - 1;

inline std::int32_t StoreGeometry(long long v) {
  if (v > kMaxGeometry) return static_cast<std::int32_t>(kMaxGeometry);
  if (v < -kMaxGeometry) return static_cast<std::int32_t>(-kMaxGeometry);
  return static_cast<std::int32_t>(v);
}

inline std::int16_t Store16(long long v) {
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(v);
}

}  // namespace zelm
