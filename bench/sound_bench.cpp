// Synthesizing one second of sound as the audio callback does it, in pieces
// of 512 samples: once with the shortest tones the programs play (0.2 tick,
// a new tone every 11 ms) and once with one long tone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/audio/square_synth.h"

namespace {

constexpr int kRate = 44100;

void renderSecond(benchmark::State& state, double toneSeconds) {
  auto ring = std::make_unique<vx::rt::ToneRing>();
  vx::rt::SquareSynth synth(kRate);
  std::vector<int16_t> buffer(512);
  float hz = 100;
  for (auto _ : state) {
    for (double queued = 0; queued < 1.0; queued += toneSeconds) {
      ring->push({hz, toneSeconds});
      hz = hz > 9000 ? 100 : hz + 500;
    }
    for (int done = 0; done < kRate; done += 512) {
      synth.render(buffer.data(), buffer.size(), *ring);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetLabel("one second of sound a pass");
}

void BM_SynthesizeSecondOfShortTones(benchmark::State& state) {
  renderSecond(state, 0.2 / 18.2);
}
void BM_SynthesizeSecondOfOneTone(benchmark::State& state) {
  renderSecond(state, 1.0);
}

BENCHMARK(BM_SynthesizeSecondOfShortTones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SynthesizeSecondOfOneTone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
