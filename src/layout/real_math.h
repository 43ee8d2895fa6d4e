#pragma once
// Rounding as the layout and drawing need it: Round goes to the nearest integer with halves to
// the even neighbour, Trunc drops the fraction; both work on extended-precision reals. Store16
// saturates a computed size to the 16-bit range of the records instead of letting it wrap.
#include <cmath>
#include <cstdint>
#include <limits>

namespace zelm {

inline long long Round(long double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<long long>(std::nearbyintl(x));
}

inline long long Trunc(long double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<long long>(x);
}

inline std::int16_t Store16(long long v) {
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(v);
}

}  // namespace zelm
