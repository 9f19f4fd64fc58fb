// Music strings: a small music-macro notation turned into tones.
//
//   MB        play in the background: the caller goes on at once
//   Ln        notes without a length of their own are 1/n notes (1-64)
//   Tn        tempo: n quarter notes a minute (32-255)
//   On        octave of the notes that follow (0-6)
//   c d e f g a b, each optionally followed by a length n (1-64): one note
//
// Letters may be in either case; blanks count nowhere, not even inside an
// element ("T 240" is "T240"). A note of octave n with semitone number k
// (c -33, d -31, e -29, f -28, g -26, a -24, b -22) sounds at
// 440 * 2^((12n + k) / 12) Hz, so octave 2 holds the a at 440 Hz. It sounds
// for seven eighths of its length and is silent for the last eighth.
//
// Anything else in a string - another letter or sign, "M" with anything but
// "B" after it, a number where none belongs - is skipped together with the digits that follow it; a
// setting whose number is missing or out of range leaves the setting as it was; a note length out
// of range gives the note the default length. The rest of the string plays as if the element were
// not there. Settings carry over from one string to the next; "MB" holds for its own string only.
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

// The frequency of a note letter (either case) in an octave.
float noteFrequency(char letter, int octave);

}  // namespace vx::rt
