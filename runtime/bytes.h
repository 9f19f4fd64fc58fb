// Little-endian byte writing and reading, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vx::rt {

// Appends fields to a growing vector, integers and floats lowest byte first whatever the machine's
// own order.
class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void i16(int16_t v) {
    auto u = static_cast<uint16_t>(v);
    out_.push_back(static_cast<uint8_t>(u & 0xFF));
    out_.push_back(static_cast<uint8_t>(u >> 8));
  }
  void i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
  }
  void f32(float v) {
    uint32_t u;
    // Copies the bit pattern, as a cast would convert the value: 1.0f is 0x3F800000 and goes out
    // as 00 00 80 3F.
    std::memcpy(&u, &v, 4);
    i32(static_cast<int32_t>(u));
  }
  void raw(const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    // p must not point into out_ itself, which may move as it grows.
    out_.insert(out_.end(), b, b + n);
  }
  void raw(const std::string& s) { raw(s.data(), s.size()); }
  const std::vector<uint8_t>& bytes() const { return out_; }
  std::vector<uint8_t>& bytes() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Reads from a byte buffer; what lies beyond the end reads as zero bytes, so
// the reader never leaves its buffer.
class ByteReader {
 public:
  // Keeps only the pointer, so the buffer must outlive the reader and stay where it is.
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& v) : ByteReader(v.data(), v.size()) {}

  size_t position() const { return pos_; }
  // pos_ may lie past size_, where the bare unsigned subtraction would wrap to a huge count.
  size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
  bool atEnd() const { return pos_ >= size_; }

  uint8_t u8() {
    uint8_t v = pos_ < size_ ? data_[pos_] : 0;
    ++pos_;
    return v;
  }
  int16_t i16() {
    // Two statements, because the operands of | have no fixed order of evaluation.
    uint16_t lo = u8();
    uint16_t hi = u8();
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  int32_t i32() {
    uint32_t v = 0;
    // Widened before the shift, so that a high top byte never shifts into an int's sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  float f32() {
    auto u = static_cast<uint32_t>(i32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  void raw(void* p, size_t n) {
    auto b = static_cast<uint8_t*>(p);
    // With 3 bytes left and n 8, 3 are copied, 5 zeroed, and pos_ still moves by 8.
    const size_t have = n < remaining() ? n : remaining();
    if (have > 0) std::memcpy(b, data_ + pos_, have);
    if (n > have) std::memset(b + have, 0, n - have);
    pos_ += n;
  }
  std::string text(size_t n) {
    std::string s(n, '\0');
    raw(s.data(), n);
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace vx::rt
