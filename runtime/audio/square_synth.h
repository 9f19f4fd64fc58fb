// The one square-wave voice of the audio device: renders the queued tones
// into 16-bit samples. Rendering never blocks and never allocates, so it can
// run in the device's own callback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/audio/spsc_ring.h"
#include "runtime/backend.h"

namespace vx::rt {

// The tones on their way from the program to the voice.
using ToneRing = SpscRing<Tone, 8192>;

class SquareSynth {
 public:
  explicit SquareSynth(int sampleRate, int16_t amplitude = 6000);

  // Fills n samples. A tone that ends is followed at once by the next one
  // waiting in the ring; with none waiting the voice falls silent, and the
  // next tone to come starts where the output then stands.
  void render(int16_t* out, size_t n, ToneRing& tones);
  // Ends the tone now sounding.
  void silence() { active_ = false; }
  // Whether the samples rendered last ended the sound: no tone is left to
  // sound (beyond those that may wait in the ring).
  bool toneOver() const { return !active_ || pos_ >= toneEnd_; }

  int sampleRate() const { return rate_; }
  // Samples rendered so far.
  int64_t position() const { return pos_; }

 private:
  void begin(const Tone& t);

  int rate_;
  int16_t amplitude_;
  int64_t pos_ = 0;
  bool active_ = false;
  // Tones that follow each other without a gap form a run. Each tone ends at
  // the sample nearest the run's running total of durations, so rounding
  // never piles up from tone to tone.
  int64_t runStart_ = 0;
  double runSeconds_ = 0;
  int64_t toneEnd_ = 0;
  // The phase accumulator: a full turn is 2^32, the first half high.
  uint32_t phase_ = 0;
  uint32_t step_ = 0;
  bool audible_ = false;
};

}  // namespace vx::rt
