// Little-endian bytes taken in order from a file or from memory, through a
// window of bounded size that is refilled as it empties, so that a large
// file is never held whole. What lies beyond the end reads as zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace vx::rt {

class ByteStream {
 public:
  // Puts up to `count` bytes at `data`: how many came, fewer only at the end.
  using Source = std::function<size_t(uint8_t* data, size_t count)>;

  // Bytes already in memory, all of them.
  ByteStream(const uint8_t* data, size_t size);
  // A source's bytes, read `window` bytes at a time into a page-aligned
  // window (the system copies to an aligned buffer at its full speed), and
  // at most `limit` bytes in all.
  ByteStream(Source source, size_t window, uint64_t limit);

  int16_t i16() {
    if (available() < 2) return static_cast<int16_t>(slowUnsigned(2));
    const auto v = static_cast<uint16_t>(pos_[0] | (pos_[1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(v);
  }
  int32_t i32() {
    if (available() < 4) return static_cast<int32_t>(slowUnsigned(4));
    const uint32_t v = pos_[0] | (pos_[1] << 8) | (pos_[2] << 16) | (uint32_t{pos_[3]} << 24);
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  // `n` bytes; zeros for those beyond the end.
  void raw(void* out, size_t n);
  // A text of `n` bytes, with room for exactly that many; completed with
  // zero bytes beyond the end.
  std::string text(size_t n);
  // Up to `n` integers of 16 bits into `out`, converted a window at a time:
  // how many had a byte in the stream (the last may have had only its low
  // byte, the high one reading as zero). The elements after those are left
  // as they were.
  size_t i16s(int16_t* out, size_t n);
  // True when no byte is left.
  bool atEnd() { return pos_ == end_ && !refill(); }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  size_t available() const { return static_cast<size_t>(end_ - pos_); }
  // Takes the next window's bytes from the source; false at the end.
  bool refill();
  // An integer of `n` bytes that reaches past the window or the end.
  uint32_t slowUnsigned(size_t n);

  const uint8_t* pos_;
  const uint8_t* end_;
  Source source_;
  std::unique_ptr<uint8_t, Free> window_;
  size_t windowSize_ = 0;
  uint64_t left_ = 0;  // bytes the source may still give
};

}  // namespace vx::rt
