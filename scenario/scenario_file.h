// The scenario file: one whole scenario (stardate, galaxy map, device
// tables, ship-to-ship tables, fleets and ships) in binary form, and the two
// screens that save the game state to it and load it back.
//
// Layout, every number a 16-bit little-endian integer: the header FILETAG,
// STARDATE, QUADSIZE, TOTFLEETNUM, TOTSHIPNUM, SECTIONMARK; then eight
// sections, each closed by SECTIONMARK: LOCATION (a length, then the text)
// for I, J = 1..QUADSIZE; STATUS, CONTROL and DAMGE for ship 1..TOTSHIPNUM by
// device 1..39; DISTANCE and DIRECTION for ship by ship; the FLEETS records
// 1..TOTFLEETNUM; the SHIPS records 1..TOTSHIPNUM. Index 0 is never stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/standard.h"
#include "runtime/console.h"
#include "suite/game_state.h"
#include "suite/state_memory.h"

namespace vx {

inline constexpr int16_t FILETAG = 1;
inline constexpr int16_t SECTIONMARK = 9999;

// The scenario file's bytes for a state. Raises "Subscript out of range"
// when an array is smaller than the counts say, and "Overflow" for a
// LOCATION text longer than a 16-bit length can give.
std::vector<uint8_t> encodeScenario(const GameState& state);

// Reads scenario file bytes. On success the stored counters and arrays of
// `out` are replaced (MESSAGE dimensioned afresh, all texts empty) and
// everything the file does not hold is kept. False, with `out` untouched,
// when the bytes do not begin with FILETAG or are damaged: a marker missing,
// a negative count or length, counts and lengths larger than the bytes left
// could hold, or arrays and texts that would take more than `memoryLimit`
// bytes of memory (counted before they are allocated; see state_memory.h).
// Bytes after the last marker are never looked at.
bool decodeScenario(const std::vector<uint8_t>& bytes, GameState& out,
                    uint64_t memoryLimit = kStateMemoryLimit);

class ScenarioFile {
 public:
  ScenarioFile(GameState& state, rt::Console& console, Standard& standard)
      : s_(state), rt_(console), std_(standard) {}

  // Asks for a scenario name and writes the state to NAME.DAT in the
  // current directory, over an existing file without shortening it.
  void VXSAVE();
  // Clears the temporary files, asks for a path and a name until a scenario
  // file is found, replaces the state with it and sets up a new game.
  // NAME gets the name typed last (cut to 8 characters), empty when the user
  // gave up with an empty name.
  void VXLOAD(std::string& NAME);

 private:
  bool readScenario(const std::string& fullName, std::vector<uint8_t>& bytes);

  GameState& s_;
  rt::Console& rt_;
  Standard& std_;
};

}  // namespace vx
