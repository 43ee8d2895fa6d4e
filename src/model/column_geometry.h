#pragma once
// ColumnGeometry: where one column of boxes sits inside its box, written by the layout; and
// ColumnTable, the array of 64 of them that a CASE or PARALLEL owns.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "model/heap.h"

namespace zelm {

struct ColumnGeometry {
  std::int32_t width = 0;  // screen units
  std::int32_t height = 0;
  std::int32_t xOffset = 0;  // relative to the owning box's top-left corner
  std::int32_t yOffset = 0;
  std::int32_t widthOut = 0;  // output units
  std::int32_t heightOut = 0;

  friend bool operator==(const ColumnGeometry&, const ColumnGeometry&) = default;
};

// Most columns a CASE or PARALLEL can hold.
inline constexpr int kMaxColumns = 64;

// Owns one heap block of kMaxColumns entries, or nothing (null). Move-only.
class ColumnTable {
 public:
  ColumnTable() = default;
  ColumnTable(ColumnTable&& other) noexcept;
  ColumnTable& operator=(ColumnTable&& other) noexcept;
  ColumnTable(const ColumnTable&) = delete;
  ColumnTable& operator=(const ColumnTable&) = delete;
  ~ColumnTable() { Free(); }

  // Entries zeroed; false (table unchanged) when memory is short.
  bool Allocate(Heap& heap);
  void Free() noexcept;
  bool IsNull() const { return entries_ == nullptr; }

  // Entry k, 0-based (column k + 1); the table must not be null.
  ColumnGeometry& operator[](int k) {
    assert(entries_ != nullptr && k >= 0 && k < kMaxColumns);
    return (*entries_)[static_cast<std::size_t>(k)];
  }
  const ColumnGeometry& operator[](int k) const {
    assert(entries_ != nullptr && k >= 0 && k < kMaxColumns);
    return (*entries_)[static_cast<std::size_t>(k)];
  }

 private:
  using Entries = std::array<ColumnGeometry, kMaxColumns>;
  Heap* heap_ = nullptr;
  Entries* entries_ = nullptr;
};

}  // namespace zelm
