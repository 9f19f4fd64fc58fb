/*
 * Turns each effect into a run of tones, built from three kinds of parts: literal tone calls,
 * sweeps that step a frequency up or down, and chord-like steps of three tones per frequency. No
 * state is kept between effects, so they can be played in any order. Two effects also pause
 * between their tones with the clock delay, which counts seconds where a tone's length counts
 * ticks.
 */
#include "console/soundfx.h"

namespace vx {

namespace {

constexpr float kShort = 0.2f;  // ticks: about 11 ms

// Runs F over whole numbers from first towards limit by step, the limit
// included when it is reached exactly.
template <class Each>
void sweep(float first, float limit, float step, Each each) {
  // The sign of step picks the comparison, so step must not be 0. From 37 to 1000 by 5 the last
  // value is 997, since 1002 is past the limit.
  for (float F = first; step > 0 ? F <= limit : F >= limit; F += step) each(F);
}

}  // namespace

void SoundFx::shieldStep(float F) {
  tone(F, kShort);
  tone(F / 2, kShort);
  // At F = 100 the three tones are 100, 50 and about 38.3.
  tone(F / 3 + 5, kShort);
}

void SoundFx::harmonicStep(float F) {
  tone(F, kShort);
  tone(2 * F, kShort);
  tone(3 * F, kShort);
}

void SoundFx::ELECTRONICSOUNDS() {
  for (int i = 0; i < 20; ++i) tone(rt_.randomFraction() * 2000 + 37, 1);
}

void SoundFx::GENERATOROFFSOUND() {
  sweep(1000, 37, -5, [this](float F) { harmonicStep(F); });
}

void SoundFx::GENERATORONSOUND() {
  sweep(37, 1000, 5, [this](float F) { harmonicStep(F); });
}

void SoundFx::LRSOUND() {
  tone(60, 2);
  // Two whole seconds, while the tone before it lasts 2 ticks, about 0.11 second.
  std_.DELAY(2);
  tone(60, 2);
  std_.DELAY(2);
  tone(60, 2);
}

void SoundFx::MACHINERYSOUND() {
  for (int i = 0; i < 3; ++i) {
    sweep(400, 100, -10, [this](float F) {
      tone(F, kShort);
      tone(F / 2 + 37, kShort);
      tone(F / 3 + 37, kShort);
    });
  }
}

void SoundFx::PHASERSOUND() {
  auto plain = [this](float F) { tone(F, kShort); };
  for (int i = 0; i < 5; ++i) sweep(300, 1800, 100, plain);
  sweep(100, 1000, 100, plain);
  // Starts on the 1000 that ended the rising sweep, so that tone is queued twice running.
  sweep(1000, 100, -10, plain);
}

void SoundFx::SCANNERSOUND() {
  for (int i = 0; i < 20; ++i) {
    tone(10000, kShort);
    tone(5000, kShort);
    tone(3000, kShort);
  }
}

void SoundFx::SHIELDDOWNSOUND() {
  sweep(10000, 1000, -1000, [this](float F) { shieldStep(F); });
}

void SoundFx::SHIELDUPSOUND() {
  sweep(100, 10000, 1000, [this](float F) { shieldStep(F); });
}

void SoundFx::SRSOUND() {
  tone(90, 2);
  std_.DELAY(1);
  tone(90, 2);
  std_.DELAY(1);
  tone(90, 2);
}

void SoundFx::TORPEDOSOUND() {
  sweep(100, 10000, 500, [this](float F) { shieldStep(F); });
  tone(40, 10);
}

void SoundFx::WHOOPSIREN() {
  for (int i = 0; i < 3; ++i) sweep(900, 1000, 1, [this](float F) { tone(F, kShort); });
}

}  // namespace vx
