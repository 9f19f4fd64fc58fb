#include "runtime/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vx::rt {

namespace {
constexpr size_t kPage = 4096;
}

ByteStream::ByteStream(const uint8_t* data, size_t size) : pos_(data), end_(data + size) {}

ByteStream::ByteStream(Source source, size_t window, uint64_t limit)
    : pos_(nullptr), end_(nullptr), source_(std::move(source)), left_(limit) {
  // No larger than the most the source may give; untouched pages of the
  // window take no memory.
  windowSize_ = static_cast<size_t>(std::min<uint64_t>(window, limit));
  windowSize_ = (windowSize_ + kPage - 1) / kPage * kPage;
  if (windowSize_ == 0) return;
  window_.reset(static_cast<uint8_t*>(std::aligned_alloc(kPage, windowSize_)));
  if (!window_) throw std::bad_alloc();
}

bool ByteStream::refill() {
  if (left_ == 0 || !window_) return false;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(windowSize_, left_));
  const size_t got = source_(window_.get(), want);
  // A source that gives fewer bytes than asked has reached its end.
  left_ = got < want ? 0 : left_ - got;
  pos_ = window_.get();
  end_ = pos_ + got;
  return got > 0;
}

void ByteStream::raw(void* out, size_t n) {
  auto* o = static_cast<uint8_t*>(out);
  while (n > 0) {
    if (pos_ == end_ && !refill()) {
      std::memset(o, 0, n);
      return;
    }
    const size_t k = std::min(n, available());
    std::memcpy(o, pos_, k);
    pos_ += k;
    o += k;
    n -= k;
  }
}

std::string ByteStream::text(size_t n) {
  if (available() >= n) {
    std::string s(reinterpret_cast<const char*>(pos_), n);
    pos_ += n;
    return s;
  }
  std::string s(n, '\0');
  raw(s.data(), n);
  return s;
}

size_t ByteStream::i16s(int16_t* out, size_t n) {
  size_t done = 0;
  while (done < n && !atEnd()) {
    const size_t whole = std::min(n - done, available() / 2);
    const uint8_t* p = pos_;
    int16_t* o = out + done;
    for (size_t k = 0; k < whole; ++k)
      o[k] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * k] | (p[2 * k + 1] << 8)));
    pos_ += 2 * whole;
    done += whole;
    // One byte left in the window: the integer reaches into the next one,
    // or past the end.
    if (done < n && available() == 1) out[done++] = i16();
  }
  return done;
}

uint32_t ByteStream::slowUnsigned(size_t n) {
  uint8_t b[4] = {};
  raw(b, n);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
}

}  // namespace vx::rt
