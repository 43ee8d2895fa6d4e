// Large-page slabs: each starts on the large-page boundary, is all writable, and two slabs taken
// together are apart.
#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zelm {
namespace {

TEST(LargePages, SlabsStartOnTheBoundaryAndHoldWhatIsWritten) {
  SlabSource& source = LargePageSlabs();
  const std::size_t sizes[] = {PoolHeap::kSlabBytes, kLargePageBytes + 4096, 100};
  for (std::size_t bytes : sizes) {
    auto* a = static_cast<unsigned char*>(source.TakeSlab(bytes));
    auto* b = static_cast<unsigned char*>(source.TakeSlab(bytes));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % kLargePageBytes, 0u) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % kLargePageBytes, 0u) << bytes;
    std::memset(a, 0xA5, bytes);
    std::memset(b, 0x5A, bytes);
    EXPECT_EQ(a[0], 0xA5);
    EXPECT_EQ(a[bytes - 1], 0xA5);
    EXPECT_EQ(b[bytes - 1], 0x5A);
    source.GiveBack(a, bytes);
    source.GiveBack(b, bytes);
  }
  source.GiveBack(nullptr, PoolHeap::kSlabBytes);
}

}  // namespace
}  // namespace zelm
