#pragma once
// ShortString<N>: a string of at most N bytes held inside its owner (names of 32, default texts
// of 41 characters), so that records never allocate for them. Storing a longer string keeps its
// first N bytes. Bytes are code page 437.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zelm {

template <std::size_t N>
class ShortString {
  static_assert(N > 0 && N < 256);

 public:
  ShortString() = default;
  ShortString(std::string_view s) { Assign(s); }  // NOLINT: implicit, as a string value
  ShortString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }

  void Assign(std::string_view s) {
    length_ = std::min(s.size(), N);
    std::copy_n(s.data(), length_, bytes_.data());
  }

  static constexpr std::size_t Capacity() { return N; }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {bytes_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> bytes_{};
  std::size_t length_ = 0;
};

using ObjectName = ShortString<32>;

}  // namespace zelm
