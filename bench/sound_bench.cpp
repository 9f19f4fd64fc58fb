// Synthesizing one second of sound as the audio callback does it, in pieces
// of 512 samples: once with the shortest tones the programs play (0.2 tick,
// a new tone every 11 ms) and once with one long tone.
//
// And the sound device waking from its sleep, through the test run's own
// PulseAudio server (a null sink, recorded from its monitor; run this
// benchmark through tests/e2e/services/with_services.sh): how much later a
// tone played after a second of silence sounds, measured from the tone
// before it, than one played after a second in which the device kept
// running; and how long each tone lasts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio/square_synth.h"
#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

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

// Starts a program with extra environment entries and its standard output
// in a file; its process number.
pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& out) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

struct Recorded {
  double lateMs = 0;  // the second tone's onset after the first's, less the program's
  double firstMs = 0, secondMs = 0;  // how long each sounded
  bool ok = false;
};

// Plays the host's two tones with the gap between them silent or filled,
// and finds them in the recording of the sink.
Recorded recordTones(const vx::e2e::SoundServer& server, bool running) {
  Recorded r;
  char dir[] = "/tmp/vx_tones_XXXXXX";
  if (!mkdtemp(dir)) return r;
  const std::string times = std::string(dir) + "/times";
  std::vector<int16_t> s;
  {
    vx::e2e::Recording rec(server, std::string(dir) + "/sink.raw");
    if (!rec.started()) {
      std::filesystem::remove_all(dir);
      return r;
    }
    pid_t host = spawn(
        {vx::e2e::TmuxSession::binDir() + "/vx_sound_host", running ? "tones-running" : "tones"},
        {{"PULSE_SERVER", server.server},
         {"PULSE_SINK", server.sink},
         {"SDL_AUDIODRIVER", "pulseaudio"}},
        times);
    waitpid(host, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    rec.stop();
    s = rec.samples();
  }
  // The bursts of sound, apart by a tenth of a second or more of silence.
  std::vector<std::pair<size_t, size_t>> bursts;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) < 1000) continue;
    if (bursts.empty() || i - bursts.back().second > kRate / 10)
      bursts.push_back({i, i});
    else
      bursts.back().second = i;
  }
  double played[2] = {0, 0};
  std::ifstream t(times);
  std::string hz;
  for (double& p : played) t >> hz >> p;
  std::filesystem::remove_all(dir);
  if (bursts.size() != 2 || played[1] <= played[0]) return r;
  r.lateMs =
      (static_cast<double>(bursts[1].first - bursts[0].first) / kRate - (played[1] - played[0])) *
      1000;
  r.firstMs = static_cast<double>(bursts[0].second - bursts[0].first + 1) * 1000 / kRate;
  r.secondMs = static_cast<double>(bursts[1].second - bursts[1].first + 1) * 1000 / kRate;
  r.ok = true;
  return r;
}

void BM_ToneAfterTheDeviceSlept(benchmark::State& state) {
  std::string why;
  const auto server = vx::e2e::SoundServer::fromEnvironment(why);
  if (!server) {
    state.SkipWithError(why.c_str());
    return;
  }
  Recorded slept, running;
  for (auto _ : state) {
    slept = recordTones(*server, false);
    running = recordTones(*server, true);
    if (!slept.ok || !running.ok) {
      state.SkipWithError("the tones were not found in the recording");
      break;
    }
  }
  state.counters["late_after_sleep_ms"] = slept.lateMs;
  state.counters["late_running_ms"] = running.lateMs;
  state.counters["later_for_sleep_ms"] = slept.lateMs - running.lateMs;
  state.counters["tone_after_sleep_ms"] = slept.secondMs;
  state.counters["tone_running_ms"] = running.secondMs;
  state.counters["first_tone_ms"] = slept.firstMs;
}
BENCHMARK(BM_ToneAfterTheDeviceSlept)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
