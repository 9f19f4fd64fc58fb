// The elements of a dynamic array, in one block. Plain values (integers)
// come from calloc: memory fresh from the system is zero already, so a large
// array costs neither time nor memory until its elements are written (the
// pages stay untouched); calloc creates the values, all zero. Other elements
// are constructed one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace vx::rt {

template <class T, bool = std::is_trivial_v<T>>
class ArrayStorage {
 public:
  // `count` elements, each as T{} makes it.
  void reset(size_t count) { v_.assign(count, T{}); }
  void clear() { v_.clear(); }
  size_t size() const { return v_.size(); }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  bool operator==(const ArrayStorage&) const = default;

 private:
  std::vector<T> v_;
};

template <class T>
class ArrayStorage<T, true> {
 public:
  ArrayStorage() = default;
  ArrayStorage(const ArrayStorage& o) { copy(o); }
  ArrayStorage& operator=(const ArrayStorage& o) {
    if (this != &o) copy(o);
    return *this;
  }
  ArrayStorage(ArrayStorage&& o) noexcept : p_(o.p_), n_(o.n_) {
    o.p_ = nullptr;
    o.n_ = 0;
  }
  ArrayStorage& operator=(ArrayStorage&& o) noexcept {
    if (this != &o) {
      std::free(p_);
      p_ = o.p_;
      n_ = o.n_;
      o.p_ = nullptr;
      o.n_ = 0;
    }
    return *this;
  }
  ~ArrayStorage() { std::free(p_); }

  void reset(size_t count) {
    clear();
    if (count == 0) return;
    p_ = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (!p_) throw std::bad_alloc();
    n_ = count;
  }
  void clear() {
    std::free(p_);
    p_ = nullptr;
    n_ = 0;
  }
  size_t size() const { return n_; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  bool operator==(const ArrayStorage& o) const {
    return n_ == o.n_ && std::equal(p_, p_ + n_, o.p_);
  }

 private:
  void copy(const ArrayStorage& o) {
    clear();
    if (o.n_ == 0) return;
    p_ = static_cast<T*>(std::malloc(o.n_ * sizeof(T)));
    if (!p_) throw std::bad_alloc();
    std::memcpy(p_, o.p_, o.n_ * sizeof(T));
    n_ = o.n_;
  }

  T* p_ = nullptr;
  size_t n_ = 0;
};

}  // namespace vx::rt
