// The memory a decoded game state may take. The chain file and the scenario
// file declare their arrays' sizes and their texts' lengths before the data;
// the readers count what each would take before they allocate it, so no file
// (a tiny one declaring huge zero-filled arrays, or millions of empty texts)
// makes them take more than the limit.
#pragma once

#include <cstdint>

namespace vx {

// 512 MiB. The largest state the suite's programs make (a 70 by 70 galaxy
// with every LOCATION text 32,767 bytes long, 250 ships and fleets, every
// other array at its largest bounds) takes about 161 MB counted this way.
inline constexpr uint64_t kStateMemoryLimit = uint64_t{512} << 20;

// What one array element is counted as: its own size in the array. A text's
// bytes are counted apart, by textMemory(), when its length is known.
template <class T>
constexpr uint64_t elementMemory() {
  return sizeof(T);
}

// The longest text a text object holds in place, without a block of its own
// (libstdc++'s std::string, 32 bytes).
inline constexpr uint64_t kTextInPlace = 15;

// What a text of `length` bytes takes beyond its object, as the readers make
// texts (with room for exactly their length and the terminating zero):
// nothing for a text held in place; otherwise the allocator's block for
// length + 1 bytes. glibc's malloc gives a block the request plus 8 bytes,
// rounded up to 16 (its least block, 32 bytes, is never less for a text
// this long); a block of 128 KiB or more may be mapped on its own, 8 bytes
// more again rounded up to whole 4 KiB pages.
constexpr uint64_t textMemory(uint64_t length) {
  if (length <= kTextInPlace) return 0;
  const uint64_t block = (length + 1 + 8 + 15) & ~uint64_t{15};
  if (block < (uint64_t{128} << 10)) return block;
  return (block + 8 + 4095) & ~uint64_t{4095};
}

class MemoryBudget {
 public:
  explicit MemoryBudget(uint64_t limit) : left_(limit) {}

  // Takes `count` elements of `each` bytes from what is left; false, taking
  // nothing, when they do not fit.
  bool take(uint64_t count, uint64_t each) {
    if (each != 0 && count > left_ / each) return false;
    left_ -= count * each;
    return true;
  }
  template <class T>
  bool takeElements(uint64_t count) {
    return take(count, elementMemory<T>());
  }
  // A text's own block, beyond its object (counted with its array).
  bool takeText(uint64_t length) { return take(1, textMemory(length)); }

 private:
  uint64_t left_;
};

}  // namespace vx
