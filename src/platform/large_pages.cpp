// Large-page slabs: an anonymous mapping one boundary larger than asked, trimmed to the aligned
// part, then advised for huge pages.
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

// The leak checker looks for pointers in the heap's blocks, not in mappings of our own: the slabs
// are shown to it, so that what the boxes in them point to counts as reachable, as it did in
// slabs from the process heap.
#if defined(__SANITIZE_ADDRESS__)
#define ZELM_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZELM_LEAK_CHECKER 1
#endif
#endif
#ifdef ZELM_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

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
#ifdef ZELM_LEAK_CHECKER
    __lsan_register_root_region(slab, size);
#endif
    return slab;
  }

  void GiveBack(void* slab, std::size_t bytes) noexcept override {
    if (slab == nullptr) return;
#ifdef ZELM_LEAK_CHECKER
    __lsan_unregister_root_region(slab, RoundUp(bytes));
#endif
    munmap(slab, RoundUp(bytes));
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
