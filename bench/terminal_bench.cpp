// The real terminal's costs: the processor time a program uses while it
// waits at a key poll (in tmux, over several seconds), the time from the
// start of a program to its first frame on the terminal, and the hand-over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "bench/process_cpu.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/tmux_session.h"

namespace {

using vx::bench::cpuSeconds;
using vx::e2e::PtySession;
using vx::e2e::TmuxSession;

// A program waiting for a key, measured over a few seconds of wall time.
void idleAtKeyPoll(benchmark::State& state, bool kaldron) {
  constexpr double kSeconds = 5;
  double percent = 0;
  for (auto _ : state) {
    TmuxSession s;
    if (kaldron) {
      // After its title sequence the front end polls for the answer to its
      // instructions question.
      s.addProgram("KALDRON");
      s.start("KALDRON");
      if (!s.waitForText("Do you want Instructions", 30)) state.SkipWithError("no key prompt");
    } else {
      s.addProbe();
      s.start("PROBE");
      if (!s.waitForRow(20, "READY")) state.SkipWithError("probe not ready");
    }
    double cpu0 = s.programCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    percent = 100 * (s.programCpuSeconds() - cpu0) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cpu_percent"] = percent;
}

void BM_IdleAtKeyPollProbe(benchmark::State& state) {
  idleAtKeyPoll(state, false);
}
void BM_IdleAtKeyPollKaldron(benchmark::State& state) {
  idleAtKeyPoll(state, true);
}
BENCHMARK(BM_IdleAtKeyPollProbe)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleAtKeyPollKaldron)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// From the start of a program to its first frame on the terminal, read from a
// pseudo terminal as the bytes arrive: the terminal taken over (its screen
// cleared), or the first thing the program draws on it.
void firstFrame(benchmark::State& state, const std::string& path, bool content) {
  for (auto _ : state) {
    PtySession p;
    p.start(path, {}, "/tmp");
    bool drawn = p.waitUntil([&] {
      if (!content) return p.alternateScreen();
      for (int r = 1; r <= 25; ++r)
        if (!p.row(r).empty()) return true;
      return false;
    });
    auto t = std::chrono::steady_clock::now();
    if (!drawn) state.SkipWithError("nothing drawn");
    state.SetIterationTime(std::chrono::duration<double>(t - p.startedAt()).count());
    p.send("\x1b[21~");  // F10
    p.waitForExit(2);
  }
}

void BM_StartToTerminalReadyProbe(benchmark::State& state) {
  firstFrame(state, TmuxSession::probeFile(), false);
}
BENCHMARK(BM_StartToTerminalReadyProbe)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameProbe(benchmark::State& state) {
  firstFrame(state, TmuxSession::probeFile(), true);
}
void BM_StartToFirstFrameKaldron(benchmark::State& state) {
  firstFrame(state, TmuxSession::binDir() + "/KALDRON", true);
}
BENCHMARK(BM_StartToFirstFrameProbe)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameKaldron)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The hand-over: from the key that answers the front end's last question
// (the loading line is printed right after it is read) to the game's first
// output on the terminal, with the chain file written, the last picture left
// on the normal screen and the game started in between.
void BM_HandOverKaldron(benchmark::State& state) {
  for (auto _ : state) {
    TmuxSession files;  // only its folder
    files.addProgram("KALDRON");
    files.addStandIn("VX");
    PtySession p;
    p.start(files.folder() + "/KALDRON", {}, files.folder());
    if (!p.waitForText("Do you want Instructions", 30)) state.SkipWithError("no question");
    auto t0 = std::chrono::steady_clock::now();
    p.send("n");
    if (!p.waitForText("VX stand-in started with")) state.SkipWithError("no game");
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    p.waitForExit(2);
  }
}
BENCHMARK(BM_HandOverKaldron)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
