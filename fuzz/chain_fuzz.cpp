// Feeds arbitrary bytes to the chain file reader: it must neither crash nor
// read outside its buffer nor take more memory than its limit; a file it
// accepts must encode back to a file it accepts again, and every file cut
// short of one it accepts must be accepted too and read as if the bytes
// from the cut on were zeros.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "suite/chain.h"

namespace {

// A small limit, so that files declaring large zero-filled arrays are
// refused often and the accepted ones stay quick to decode many times.
constexpr uint64_t kFuzzMemoryLimit = 16 << 10;

// Every cut of a short file; a spread of cuts of a longer one.
std::vector<size_t> cutsOf(size_t size) {
  std::vector<size_t> cuts;
  const size_t step = size <= 64 ? 1 : size / 16;
  for (size_t k = 0; k < size; k += step) cuts.push_back(k);
  if (size > 0) cuts.push_back(size - 1);
  return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  vx::GameState state;
  if (!vx::decodeChain(bytes, state, kFuzzMemoryLimit)) return 0;

  vx::GameState again;
  if (!vx::decodeChain(vx::encodeChain(state), again, kFuzzMemoryLimit) || !(again == state))
    __builtin_trap();

  // A cut keeps the low bytes of a bound or length cut through, so nothing
  // of the shorter file is larger or negative where the whole one was not.
  for (size_t k : cutsOf(size)) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(k));
    std::vector<uint8_t> zeroed = prefix;
    zeroed.resize(size, 0);
    vx::GameState cut, filled;
    if (!vx::decodeChain(prefix, cut, kFuzzMemoryLimit) ||
        !vx::decodeChain(zeroed, filled, kFuzzMemoryLimit) || !(cut == filled))
      __builtin_trap();
  }
  return 0;
}
