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
// bytes are counted apart, by its length, when the length is known.
template <class T>
constexpr uint64_t elementMemory() {
  return sizeof(T);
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

 private:
  uint64_t left_;
};

}  // namespace vx
