// Large-page slabs: an anonymous mapping one boundary larger than asked, trimmed to the aligned
// part, then advised for huge pages.
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace zelm {
namespace {

class LargePageSource final : public SlabSource {
 public:
  void* TakeSlab(std::size_t bytes) noexcept override {
    const std::size_t size = RoundUp(bytes);
    void* mapped = mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* base = static_cast<unsigned char*>(mapped);
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t lead = (kLargePageBytes - at % kLargePageBytes) % kLargePageBytes;
    if (lead > 0) munmap(base, lead);
    const std::size_t tail = kLargePageBytes - lead;
    if (tail > 0) munmap(base + lead + size, tail);
    unsigned char* slab = base + lead;
    // Advice only: a system without transparent huge pages keeps small ones.
    madvise(slab, size, MADV_HUGEPAGE);
    return slab;
  }

  void GiveBack(void* slab, std::size_t bytes) noexcept override {
    if (slab != nullptr) munmap(slab, RoundUp(bytes));
  }

 private:
  static std::size_t RoundUp(std::size_t bytes) {
    return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  }
};

}  // namespace

SlabSource& LargePageSlabs() {
  static LargePageSource source;
  return source;
}

}  // namespace zelm
