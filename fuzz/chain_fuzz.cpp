// Feeds arbitrary bytes to the chain file reader: it must neither crash nor
// read outside its buffer, and a file it accepts must encode back to a file
// it accepts again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/chain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  vx::GameState state;
  if (vx::decodeChain(bytes, state)) {
    vx::GameState again;
    if (!vx::decodeChain(vx::encodeChain(state), again) || !(again == state)) __builtin_trap();
  }
  return 0;
}
