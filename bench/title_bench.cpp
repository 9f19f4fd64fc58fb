// The front end's title sequence in a real terminal (tmux): its wall time
// from the start of KALDRON to the instructions question, and the processor
// time KALDRON used for it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/process_cpu.h"
#include "tests/support/tmux_session.h"

namespace {

using vx::bench::cpuSeconds;
using vx::e2e::TmuxSession;

void BM_TitleSequenceInATerminal(benchmark::State& state) {
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    TmuxSession s;
    s.addProgram("KALDRON");
    auto t0 = std::chrono::steady_clock::now();
    s.start("KALDRON");
    int pid = 0;
    TmuxSession::waitUntil([&] { return (pid = s.programPid()) > 0; });
    if (!s.waitForText("Do you want Instructions (y or n)?", 30)) {
      state.SkipWithError("the question never came");
      break;
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = cpuSeconds(pid);
    state.SetIterationTime(wall);
    s.sendKeys({"F10"});
    s.waitForExit(2);
  }
  state.counters["wall_seconds"] = wall;
  state.counters["cpu_seconds"] = cpu;
}
BENCHMARK(BM_TitleSequenceInATerminal)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
