#include "runtime/music.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vx::rt {

namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Semitones of a note letter from the a of octave 0; 0 for no note letter.
int semitone(char letter) {
  switch (lower(letter)) {
    case 'c':
      return -33;
    case 'd':
      return -31;
    case 'e':
      return -29;
    case 'f':
      return -28;
    case 'g':
      return -26;
    case 'a':
      return -24;
    case 'b':
      return -22;
    default:
      return 0;
  }
}

// Reads the digits at i; -1 when there are none. A long number stops growing
// once it is out of every range.
int readNumber(const std::string& s, size_t& i) {
  int v = -1;
  for (; i < s.size() && isDigit(s[i]); ++i)
    v = std::min((v < 0 ? 0 : v) * 10 + (s[i] - '0'), 100000);
  return v;
}

bool inRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

float noteFrequency(char letter, int octave) {
  return static_cast<float>(440.0 * std::pow(2.0, (12.0 * octave + semitone(letter)) / 12.0));
}

Music parseMusic(const std::string& music, MusicState& state) {
  // Blanks count nowhere, not even inside an element.
  std::string text;
  for (char c : music)
    if (c != ' ') text.push_back(lower(c));
  Music m;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i++];
    if (c == 'm') {
      // "M" and the character after it make one element.
      if (i < text.size() && text[i++] == 'b')
        m.background = true;
      else
        readNumber(text, i);
    } else if (c == 'l' || c == 't' || c == 'o') {
      int v = readNumber(text, i);
      if (c == 'l' && inRange(v, 1, 64)) state.length = v;
      if (c == 't' && inRange(v, 32, 255)) state.tempo = v;
      if (c == 'o' && inRange(v, 0, 6)) state.octave = v;
    } else if (semitone(c) != 0) {
      int v = readNumber(text, i);
      int length = inRange(v, 1, 64) ? v : state.length;
      // A whole note lasts four quarter notes of the tempo.
      double seconds = 4.0 * 60.0 / state.tempo / length;
      m.tones.push_back({noteFrequency(c, state.octave), seconds * 7.0 / 8.0});
      m.tones.push_back({0.0f, seconds / 8.0});
    } else {
      readNumber(text, i);  // an element of no meaning here, and its number
    }
  }
  return m;
}

}  // namespace vx::rt
