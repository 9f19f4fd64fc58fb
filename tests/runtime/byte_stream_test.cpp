#include "runtime/byte_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::rt {
namespace {

// Byte k of the test data.
uint8_t pattern(size_t k) {
  return static_cast<uint8_t>((k * 7 + k / 251) % 256);
}

// A source over `size` bytes of the pattern that notes what it was asked.
struct Source {
  explicit Source(size_t bytes) : size(bytes) {}
  size_t size;
  size_t at = 0;
  std::vector<size_t> asked;
  size_t operator()(uint8_t* data, size_t count) {
    asked.push_back(count);
    size_t n = 0;
    for (; n < count && at < size; ++n, ++at) data[n] = pattern(at);
    return n;
  }
};

// The little-endian integer of `n` bytes at `offset` in data of `size`
// bytes, bytes beyond the end being zero.
uint32_t at(size_t offset, size_t n, size_t size) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i)
    if (offset + i < size) v |= static_cast<uint32_t>(pattern(offset + i)) << (8 * i);
  return v;
}

// Windows of 4096 bytes: every kind of read that reaches from one window
// into the next, and past the end, gives what one buffer of the bytes
// would: zeros beyond the end, and an integer cut by the end keeps its low
// byte.
TEST(ByteStream, ReadsAcrossWindowsAndPastTheEndAsOneRunOfBytes) {
  const size_t kSize = 12296;
  Source source(kSize);
  ByteStream in([&](uint8_t* d, size_t n) { return source(d, n); }, 4096, 1 << 20);
  auto bytesFrom = [](size_t offset, const uint8_t* got, size_t n) {
    for (size_t k = 0; k < n; ++k)
      if (got[k] != pattern(offset + k)) return false;
    return true;
  };

  std::vector<uint8_t> raw(4093);
  in.raw(raw.data(), raw.size());
  EXPECT_TRUE(bytesFrom(0, raw.data(), raw.size()));
  // Bytes 4093 to 4096: the second integer across the first window's end.
  int16_t pair[2] = {};
  EXPECT_EQ(in.i16s(pair, 2), 2u);
  EXPECT_EQ(pair[0], static_cast<int16_t>(at(4093, 2, kSize)));
  EXPECT_EQ(pair[1], static_cast<int16_t>(at(4095, 2, kSize)));
  EXPECT_EQ(in.i32(), static_cast<int32_t>(at(4097, 4, kSize)));
  raw.resize(4089);
  in.raw(raw.data(), raw.size());
  EXPECT_TRUE(bytesFrom(4101, raw.data(), raw.size()));
  EXPECT_EQ(in.i32(), static_cast<int32_t>(at(8190, 4, kSize)));  // across 8192
  const std::string text = in.text(4095);                         // 8194 to 12288
  ASSERT_EQ(text.size(), 4095u);
  EXPECT_TRUE(bytesFrom(8194, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_EQ(in.i16(), static_cast<int16_t>(at(12289, 2, kSize)));

  // Bytes 12291 on: the third integer with its low byte only, the fourth
  // and fifth beyond the end and left alone.
  int16_t v[5] = {-7, -7, -7, -7, -7};
  EXPECT_EQ(in.i16s(v, 5), 3u);
  EXPECT_EQ(v[0], static_cast<int16_t>(at(12291, 2, kSize)));
  EXPECT_EQ(v[1], static_cast<int16_t>(at(12293, 2, kSize)));
  EXPECT_EQ(v[2], pattern(12295));
  EXPECT_EQ(v[3], -7);
  EXPECT_EQ(v[4], -7);

  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(in.i32(), 0);
  EXPECT_EQ(in.text(3), std::string(3, '\0'));
  // Every read asked for one whole window; the short one was the last.
  EXPECT_EQ(source.asked, (std::vector<size_t>{4096, 4096, 4096, 4096}));
}

// No more than the limit is ever asked of the source; what lies beyond it
// reads as zeros.
TEST(ByteStream, NeverReadsBeyondItsLimit) {
  Source source{10000};
  ByteStream in([&](uint8_t* d, size_t n) { return source(d, n); }, 4096, 5000);
  std::vector<uint8_t> bytes(6000, 0xEE);
  in.raw(bytes.data(), bytes.size());
  for (size_t k = 0; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], k < 5000 ? pattern(k) : 0) << k;
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(source.asked, (std::vector<size_t>{4096, 904}));
  EXPECT_EQ(source.at, 5000u);
}

}  // namespace
}  // namespace vx::rt
