// Feeds arbitrary bytes to the scenario file reader: it must neither crash
// nor read outside its buffer nor dimension more than the bytes could hold
// or its memory limit allows, and a file it accepts must encode back to the
// very bytes it was read from (up to its last marker). A file accepted under
// a smaller memory limit is accepted alike under the real one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scenario/scenario_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  vx::GameState state;
  const bool accepted = vx::decodeScenario(bytes, state);
  vx::GameState small;
  if (vx::decodeScenario(bytes, small, 64 << 10) && !(accepted && small == state)) __builtin_trap();
  if (accepted) {
    std::vector<uint8_t> again = vx::encodeScenario(state);
    if (again.size() > bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin()))
      __builtin_trap();
    vx::GameState reread;
    if (!vx::decodeScenario(again, reread) || !(reread == state)) __builtin_trap();
  }
  return 0;
}
