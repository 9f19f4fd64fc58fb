// Feeds arbitrary bytes to the music-string parser, as lines played one
// after another (settings carry over from one string to the next). Besides
// not crashing: every note is followed by its silent eighth, lies within the
// notation's octaves and lasts as a length and tempo in range allow; the
// settings stay in range; and blanks and the letters' case change nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/music.h"

namespace {

using vx::rt::Music;
using vx::rt::MusicState;

// c of octave 0 and b of octave 6: 440 * 2^((12n + k) / 12).
constexpr double kLowestHz = 65.406;
constexpr double kHighestHz = 7902.14;
// A 1/64 note at 255 quarter notes a minute, a whole note at 32, each
// sounding for seven eighths of its length.
constexpr double kShortest = 4.0 * 60 / 255 / 64 * 7 / 8;
constexpr double kLongest = 4.0 * 60 / 32 * 7 / 8;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool same(const Music& a, const Music& b) {
  if (a.background != b.background || a.tones.size() != b.tones.size()) return false;
  for (size_t i = 0; i < a.tones.size(); ++i)
    if (a.tones[i].hz != b.tones[i].hz || a.tones[i].seconds != b.tones[i].seconds) return false;
  return true;
}

bool sameState(const MusicState& a, const MusicState& b) {
  return a.tempo == b.tempo && a.length == b.length && a.octave == b.octave;
}

void checkOne(const std::string& text, MusicState& state) {
  const MusicState before = state;
  const Music m = vx::rt::parseMusic(text, state);

  size_t letters = 0;
  for (char c : text) letters += std::string("abcdefgABCDEFG").find(c) != std::string::npos;
  check(m.tones.size() % 2 == 0 && m.tones.size() / 2 <= letters);
  for (size_t i = 0; i < m.tones.size(); i += 2) {
    const auto& note = m.tones[i];
    const auto& rest = m.tones[i + 1];
    check(note.hz >= kLowestHz && note.hz <= kHighestHz);
    check(note.seconds >= kShortest * (1 - 1e-9) && note.seconds <= kLongest * (1 + 1e-9));
    check(rest.hz == 0 && std::fabs(rest.seconds * 7 - note.seconds) <= 1e-12 * note.seconds);
  }
  check(state.tempo >= 32 && state.tempo <= 255 && state.length >= 1 && state.length <= 64 &&
        state.octave >= 0 && state.octave <= 6);

  // Without its blanks, and in the other case, the string plays the same.
  std::string bare, upper;
  for (char c : text) {
    if (c != ' ') bare.push_back(c);
    upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  for (const std::string* other : {&bare, &upper}) {
    MusicState again = before;
    check(same(vx::rt::parseMusic(*other, again), m) && sameState(again, state));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  MusicState state;
  size_t start = 0;
  for (;;) {
    const size_t end = input.find('\n', start);
    checkOne(input.substr(start, end == std::string::npos ? std::string::npos : end - start),
             state);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
