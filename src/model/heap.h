#pragma once
// Heap: where every box, line and string of the model gets its memory. A request that cannot be
// met yields null and never ends the program; every creating operation checks for it and unwinds
// what it built. SystemHeap() is the process heap; CountingHeap counts requests and live bytes and
// fails chosen requests, so that tests can show that no failure point leaks or corrupts a tree.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace zelm {

class Heap {
 public:
  // A block of `bytes` bytes, suitably aligned for any object, or null.
  virtual void* Allocate(std::size_t bytes) noexcept = 0;
  // Gives back a block that Allocate returned with the same size; nothing for null.
  virtual void Release(void* block, std::size_t bytes) noexcept = 0;
  // Bytes still obtainable (the text-file reader stops below 1000).
  virtual std::size_t Available() const noexcept = 0;

 protected:
  ~Heap() = default;
};

// The process heap (malloc and free); stateless, shared by everyone.
Heap& SystemHeap();

// A heap over the process heap that counts requests, live blocks and live bytes, can fail one
// request or every request from some number on, and can pretend to have only a budget of bytes.
class CountingHeap final : public Heap {
 public:
  void* Allocate(std::size_t bytes) noexcept override;
  void Release(void* block, std::size_t bytes) noexcept override;
  std::size_t Available() const noexcept override;

  // Request number n (1 = the next request after the last Reset/start) fails; 0 = none.
  void FailRequest(std::uint64_t n) {
    failAt_ = n;
    failFrom_ = false;
  }
  // Request number n and every later one fail; 0 = none.
  void FailFrom(std::uint64_t n) {
    failAt_ = n;
    failFrom_ = true;
  }
  // Requests beyond `bytes` live bytes fail and Available() reports what is left; 0 = unlimited.
  void SetBudget(std::size_t bytes) { budget_ = bytes; }
  // Restarts the request count and clears the failure settings (live counts stay).
  void ResetRequests() {
    requests_ = 0;
    failAt_ = 0;
    failFrom_ = false;
  }

  std::uint64_t Requests() const { return requests_; }
  std::uint64_t FailedRequests() const { return failed_; }
  std::size_t LiveBlocks() const { return liveBlocks_; }
  std::size_t LiveBytes() const { return liveBytes_; }

 private:
  std::uint64_t requests_ = 0;
  std::uint64_t failed_ = 0;
  std::uint64_t failAt_ = 0;
  bool failFrom_ = false;
  std::size_t budget_ = 0;
  std::size_t liveBlocks_ = 0;
  std::size_t liveBytes_ = 0;
};

// Constructs a T in a block of the heap; null when the heap refuses. T's constructor must not
// throw (model types never allocate from anywhere but a Heap).
template <class T, class... Args>
T* HeapNew(Heap& heap, Args&&... args) noexcept {
  void* block = heap.Allocate(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

// Destroys and releases an object made by HeapNew; nothing for null.
template <class T>
void HeapDelete(Heap& heap, T* object) noexcept {
  if (object == nullptr) return;
  object->~T();
  heap.Release(object, sizeof(T));
}

}  // namespace zelm
