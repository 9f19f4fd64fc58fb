// A lock-free ring between one producer thread and one consumer thread. It
// never allocates after it is made and never blocks: a push into a full ring
// or a pop from an empty one just reports that nothing moved.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace vx::rt {

template <class T, size_t N>
class SpscRing {
  static_assert(N > 0 && (N & (N - 1)) == 0, "the capacity is a power of two");

 public:
  static constexpr size_t capacity = N;

  // ---- Producer side ----
  bool push(const T& v) { return pushSome(&v, 1) == 1; }
  // Pushes as many of the n values as there is room for; returns how many.
  size_t pushSome(const T* v, size_t n) {
    size_t head = head_.load(std::memory_order_relaxed);
    size_t room = N - (head - tail_.load(std::memory_order_acquire));
    if (n > room) n = room;
    for (size_t i = 0; i < n; ++i) buf_[(head + i) & (N - 1)] = v[i];
    head_.store(head + n, std::memory_order_release);
    return n;
  }
  // How many values were ever pushed: a mark that skipTo can take.
  size_t pushedCount() const { return head_.load(std::memory_order_relaxed); }

  // ---- Either side, or a third thread that only looks ----
  // Whether nothing is waiting; exact while the other side stands still.
  bool empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

  // ---- Consumer side ----
  // How many values wait to be popped.
  size_t available() const {
    return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed);
  }
  // The next value, left in the ring; false when there is none.
  bool front(T& v) const {
    size_t tail = tail_.load(std::memory_order_relaxed);
    if (head_.load(std::memory_order_acquire) == tail) return false;
    v = buf_[tail & (N - 1)];
    return true;
  }
  bool pop(T& v) { return popSome(&v, 1) == 1; }
  size_t popSome(T* v, size_t n) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    size_t avail = head_.load(std::memory_order_acquire) - tail;
    if (n > avail) n = avail;
    for (size_t i = 0; i < n; ++i) v[i] = buf_[(tail + i) & (N - 1)];
    tail_.store(tail + n, std::memory_order_release);
    return n;
  }
  // Drops every value pushed before the producer's mark.
  void skipTo(size_t mark) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    if (static_cast<std::ptrdiff_t>(mark - tail) > 0) tail_.store(mark, std::memory_order_release);
  }

 private:
  alignas(64) std::atomic<size_t> head_{0};  // values pushed
  alignas(64) std::atomic<size_t> tail_{0};  // values popped
  std::array<T, N> buf_{};
};

}  // namespace vx::rt
