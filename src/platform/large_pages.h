#pragma once
// Large pages for the program heap: slabs mapped straight from the system on a 2 MiB boundary
// and marked for transparent huge pages, so that the boxes of a large program share few address
// translations. Where the system has no huge pages the slabs are ordinary pages and nothing else
// changes.
#include "model/pool_heap.h"

namespace zelm {

// The boundary the slabs start on.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Stateless; shared by everyone.
SlabSource& LargePageSlabs();

}  // namespace zelm
