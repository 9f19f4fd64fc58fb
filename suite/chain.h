// The chain file VXCHAIN.TMP: the whole shared game state handed from one
// program to the next, and the hand-over that writes it and starts the next
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "suite/game_state.h"
#include "suite/state_memory.h"

namespace vx {

inline const char kChainFile[] = "VXCHAIN.TMP";

// Takes the chain file's bytes a part at a time, in order.
using ChainSink = std::function<void(const uint8_t* data, size_t size)>;

// Hands the chain file's bytes for a state to `sink` as they are made, a
// bounded buffer at a time (so the whole file is never held at once).
void encodeChain(const GameState& state, const ChainSink& sink);
// The chain file's bytes for a state, all at once.
std::vector<uint8_t> encodeChain(const GameState& state);

// Reads chain file bytes into `out`: the scalars and M1, and every array the
// file marks present; arrays it marks absent keep what `out` had. What lies
// beyond the end of the bytes reads as zero bytes, so a file cut short gives
// zeros from there on, a text cut short is completed with zero bytes and a
// block whose flag lies beyond the end is absent. False, with `out` untouched,
// when the file is damaged: a negative bound or length, or arrays and texts
// that would take more than `memoryLimit` bytes of memory (counted before
// any of them is allocated; see state_memory.h).
bool decodeChain(const std::vector<uint8_t>& bytes, GameState& out,
                 uint64_t memoryLimit = kStateMemoryLimit);

class PeChain {
 public:
  PeChain(rt::Console& console, GameState& state) : rt_(console), state_(state) {}

  // Restores the state from VXCHAIN.TMP and deletes the file. A damaged file
  // is deleted too and leaves the state as it was; a file that cannot be
  // opened is left alone, as if there were none.
  void read();
  // Writes the state to VXCHAIN.TMP (aside first, then renamed over it, so
  // that the name never holds a partial file) and starts PETARGET with
  // " /CHAIN". Never returns. When the file cannot be written, the runtime
  // error is raised, VXCHAIN.TMP is as it was before and nothing is started.
  [[noreturn]] void write();

  std::string PETARGET;

 private:
  rt::Console& rt_;
  GameState& state_;
};

}  // namespace vx
