#include "runtime/audio/square_synth.h"

#include <algorithm>
#include <cmath>

namespace vx::rt {

namespace {
// Longer than any tone a program asks for; keeps the sample arithmetic in range.
constexpr double kLongestTone = 1e7;
}  // namespace

SquareSynth::SquareSynth(int sampleRate, int16_t amplitude)
    : rate_(sampleRate > 0 ? sampleRate : 1), amplitude_(amplitude) {}

void SquareSynth::begin(const Tone& t) {
  if (!active_) {
    // Nothing was sounding: a new run starts here, at the top of its wave.
    runStart_ = pos_;
    runSeconds_ = 0;
    phase_ = 0;
    active_ = true;
  }
  runSeconds_ += t.seconds > 0 ? std::min(t.seconds, kLongestTone) : 0;
  toneEnd_ = runStart_ + std::llround(runSeconds_ * rate_);
  // A frequency the samples cannot carry (at or above half the sample rate,
  // zero, negative or not a number) sounds as silence for the tone's length.
  double hz = t.hz;
  audible_ = hz > 0 && hz < rate_ / 2.0;
  step_ = audible_ ? static_cast<uint32_t>(std::llround(hz / rate_ * 4294967296.0)) : 0;
}

void SquareSynth::render(int16_t* out, size_t n, ToneRing& tones) {
  size_t i = 0;
  while (i < n) {
    while (!active_ || pos_ >= toneEnd_) {
      Tone t;
      if (!tones.pop(t)) {
        active_ = false;
        break;
      }
      begin(t);
    }
    if (!active_) {
      std::fill(out + i, out + n, int16_t{0});
      pos_ += static_cast<int64_t>(n - i);
      return;
    }
    size_t count =
        static_cast<size_t>(std::min<int64_t>(toneEnd_ - pos_, static_cast<int64_t>(n - i)));
    if (audible_) {
      const int16_t high = amplitude_, low = static_cast<int16_t>(-amplitude_);
      for (size_t k = 0; k < count; ++k) {
        out[i + k] = phase_ < 0x80000000u ? high : low;
        phase_ += step_;
      }
    } else {
      std::fill(out + i, out + i + count, int16_t{0});
    }
    i += count;
    pos_ += static_cast<int64_t>(count);
  }
}

}  // namespace vx::rt
