// Music strings in music-macro notation.
#pragma once

#include <string>
#include <vector>

#include "runtime/backend.h"

namespace vx::rt {

// Settings that carry over from one music string to the next.
struct MusicState {
  int tempo = 120;  // quarter notes a minute
  int length = 4;   // default note length (4 a quarter)
  int octave = 4;
};

struct Music {
  std::vector<Tone> tones;  // in order, silences as tones of 0 Hz
  bool background = false;  // "MB": the caller goes on at once
};

Music parseMusic(const std::string& text, MusicState& state);

}  // namespace vx::rt
