// Finding the tones in a run's sound (16-bit mono samples of a square wave,
// silence as zeros) and measuring them with sox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::e2e::sound {

// Samples [start, end).
struct Span {
  size_t start = 0, end = 0;
  size_t size() const { return end - start; }
};

// The stretches of sound: the runs of samples that are not zero. A square
// wave never is, so each stretch is a tone or tones played back to back, and
// a note's silent last part separates it from the next.
std::vector<Span> soundsOf(const std::vector<int16_t>& s);

// Where the tone of hz that ends at end begins: back from end over the runs
// of equal samples while each is its half-period (within two samples). The
// run just before end may be shorter (the tone stops mid-wave), and the
// tone's first part-run, which may have merged with the tone before, is left
// out.
size_t toneStart(const std::vector<int16_t>& s, size_t end, int rate, double hz);

// Writes raw little-endian samples as a WAV file through sox.
bool rawToWav(const std::string& raw, const std::string& wav, int rate);

// sox's rough frequency of a tone of about hz in [span) of a WAV file, to a
// hundredth of a hertz: low-pass filtered twice at hz (a square wave's edges
// would count as high frequencies), then measured over whole periods of hz
// once the filters have settled.
double toneFrequency(const std::string& wav, int rate, Span span, double hz);
// sox's rough frequency of [span), unfiltered, in whole hertz.
double roughFrequency(const std::string& wav, Span span);

// Checks the torpedo sound, which sounds from torpedo.start until its last
// tone ends at torpedo.end: a sweep of 60 short tones, then 40 Hz for 10
// clock ticks.
void expectTorpedo(const std::vector<int16_t>& s, const std::string& wav, int rate, Span torpedo);

}  // namespace vx::e2e::sound
