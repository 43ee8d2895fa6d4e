#pragma once
// ErrorCode: the result of every operation that can fail. 0 is success; the value div 100 names
// the unit that raised it (14xx the box records, 15xx the tree, 16xx the layout, 12xx the file
// format, ...); 1..255 are the platform's file and run-time numbers passed on unchanged. Each
// unit keeps its own numbers in one table beside its code.
#include <cstdint>

namespace zelm {

using ErrorCode = int;
inline constexpr ErrorCode kOk = 0;

}  // namespace zelm
