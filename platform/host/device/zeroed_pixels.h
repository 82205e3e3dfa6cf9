// The pixel storage of a surface: a run of values that starts at zero, taken
// already zeroed from the system, so that a large surface costs neither time
// nor memory until it is drawn on (a full-screen surface at 3840x2160 is
// 33 MB, and one made and replaced at the start would delay the first frame).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace platform::host {

template <typename T>
class ZeroedPixels {
 public:
  using value_type = T;

  ZeroedPixels() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit ZeroedPixels(std::size_t count) : count(count) {
    if (count == 0) return;
    values = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (values == nullptr) throw std::bad_alloc();
  }
  ~ZeroedPixels() { std::free(values); }
  ZeroedPixels(const ZeroedPixels&) = delete;
  ZeroedPixels& operator=(const ZeroedPixels&) = delete;
  ZeroedPixels(ZeroedPixels&& other) noexcept { swap(other); }
  ZeroedPixels& operator=(ZeroedPixels&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(ZeroedPixels& other) noexcept {
    std::swap(values, other.values);
    std::swap(count, other.count);
  }

  T* data() { return values; }
  const T* data() const { return values; }
  std::size_t size() const { return count; }
  T* begin() { return values; }
  T* end() { return values + count; }
  T& operator[](std::size_t i) { return values[i]; }
  const T& operator[](std::size_t i) const { return values[i]; }

 private:
  T* values = nullptr;
  std::size_t count = 0;
};

}  // namespace platform::host
