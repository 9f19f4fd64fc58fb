// Dynamic arrays: undimensioned until dimensioned, lower
// bound 0, dimensioning always clears. Every access is checked, so a bad
// index raises "Subscript out of range" instead of touching other memory.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/array_storage.h"
#include "runtime/errors.h"

namespace vx::rt {

[[noreturn]] inline void subscriptOutOfRange() {
  throw RuntimeError(9, "Subscript out of range");
}

template <class T>
class Array1 {
 public:
  // An upper bound of n gives the n + 1 elements 0 to n, so dim(3) makes four and dim(0) one. The
  // sign is checked before the cast, because a negative bound would wrap round in size_t.
  void dim(int32_t upper) {
    if (upper < 0) subscriptOutOfRange();
    v_.reset(static_cast<size_t>(upper) + 1);
    upper_ = upper;
    dimensioned_ = true;
  }
  // The bound goes back to -1 so that the defaulted comparison finds an erased array equal to one
  // never dimensioned.
  void erase() {
    v_.clear();
    dimensioned_ = false;
    upper_ = -1;
  }
  bool dimensioned() const { return dimensioned_; }
  int32_t ubound() const {
    if (!dimensioned_) subscriptOutOfRange();
    return upper_;
  }
  // The test that does not throw: false for any index while the array is undimensioned.
  bool inRange(int32_t i) const { return dimensioned_ && i >= 0 && i <= upper_; }
  // The reference points into the array's storage, so it must not be kept across dim() or erase().
  T& operator()(int32_t i) {
    if (!inRange(i)) subscriptOutOfRange();
    return v_.data()[static_cast<size_t>(i)];
  }
  const T& operator()(int32_t i) const {
    if (!inRange(i)) subscriptOutOfRange();
    return v_.data()[static_cast<size_t>(i)];
  }
  // Every element, from index 0 up (empty when undimensioned).
  std::span<T> elements() { return {v_.data(), v_.size()}; }
  std::span<const T> elements() const { return {v_.data(), v_.size()}; }
  bool operator==(const Array1&) const = default;

 private:
  ArrayStorage<T> v_;
  int32_t upper_ = -1;
  bool dimensioned_ = false;
};

template <class T>
class Array2 {
 public:
  void dim(int32_t upper1, int32_t upper2) {
    if (upper1 < 0 || upper2 < 0) subscriptOutOfRange();
    // Each factor is widened before the multiplication, so the product is not worked out in 32
    // bits. dim(2, 3) makes 3 * 4 = 12 elements.
    v_.reset((static_cast<size_t>(upper1) + 1) * (static_cast<size_t>(upper2) + 1));
    u1_ = upper1;
    u2_ = upper2;
    dimensioned_ = true;
  }
  void erase() {
    v_.clear();
    dimensioned_ = false;
    u1_ = u2_ = -1;
  }
  bool dimensioned() const { return dimensioned_; }
  int32_t ubound1() const {
    if (!dimensioned_) subscriptOutOfRange();
    return u1_;
  }
  int32_t ubound2() const {
    if (!dimensioned_) subscriptOutOfRange();
    return u2_;
  }
  // Each index is held to its own bound, since the offset alone would not show the error: after
  // dim(2, 3), (0, 4) would give offset 4, which belongs to (1, 0).
  bool inRange(int32_t i, int32_t j) const {
    return dimensioned_ && i >= 0 && i <= u1_ && j >= 0 && j <= u2_;
  }
  // A row takes u2_ + 1 places, so after dim(2, 3) the element (1, 2) lies at 1 * 4 + 2 = 6.
  T& operator()(int32_t i, int32_t j) {
    if (!inRange(i, j)) subscriptOutOfRange();
    return v_
        .data()[static_cast<size_t>(i) * (static_cast<size_t>(u2_) + 1) + static_cast<size_t>(j)];
  }
  const T& operator()(int32_t i, int32_t j) const {
    if (!inRange(i, j)) subscriptOutOfRange();
    return v_
        .data()[static_cast<size_t>(i) * (static_cast<size_t>(u2_) + 1) + static_cast<size_t>(j)];
  }
  // Every element, the second index fastest: (0, 0), (0, 1) ... (1, 0) ...
  std::span<T> elements() { return {v_.data(), v_.size()}; }
  std::span<const T> elements() const { return {v_.data(), v_.size()}; }
  bool operator==(const Array2&) const = default;

 private:
  ArrayStorage<T> v_;
  int32_t u1_ = -1;
  int32_t u2_ = -1;
  bool dimensioned_ = false;
};

}  // namespace vx::rt
