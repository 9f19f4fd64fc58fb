// The pacing of the console routines and what their waits cost: MOUSE calls
// and menu passes a second on the virtual clock, and the processor share of
// a program waiting in the pause prompt or the menu in a real terminal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <regex>
#include <thread>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"
#include "tests/support/tmux_session.h"

namespace {

using vx::e2e::TmuxSession;

void BM_MouseCallsPerSecond(benchmark::State& state) {
  double rate = 0;
  for (auto _ : state) {
    vx::testing::TestRuntime t;
    vx::MouseShim mouse(t.console());
    constexpr int kCalls = 24000;
    int16_t b = 0, x = 0, y = 0;
    for (int i = 0; i < kCalls; ++i) mouse.MOUSE(3, b, x, y);
    rate = kCalls / t.elapsed();
  }
  state.counters["calls_per_virtual_second"] = rate;
}
BENCHMARK(BM_MouseCallsPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// The menu waiting a minute with its clock on, which it rewrites on every
// pass; each rewrite shows the screen once.
void BM_MenuPassesPerSecond(benchmark::State& state) {
  double rate = 0;
  for (auto _ : state) {
    vx::testing::TestRuntime t;
    vx::MouseShim mouse(t.console());
    vx::Standard std(t.console(), mouse);
    vx::rt::Array1<std::string> items;
    items.dim(2);
    vx::MENUTYPE m;
    m.ACTION = 2;
    m.COLUMNS = 1;
    m.TOPROW = m.LEFTCOL = 5;
    m.FGD = 7;
    m.CLOCK = m.CLOCKROW = m.CLOCKCOL = 1;
    t.after(0.5).enter();
    std.MOUSEMENU(m, items, "", "");
    const int presents = t.presents();
    const double start = t.elapsed();
    t.after(60).enter();
    std.MOUSEMENU(m, items, "", "");
    rate = (t.presents() - presents) / (t.elapsed() - start);
  }
  state.counters["passes_per_virtual_second"] = rate;
}
BENCHMARK(BM_MenuPassesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console host waiting in one routine, measured over ten seconds.
void waiting(benchmark::State& state, const std::string& mode) {
  constexpr double kSeconds = 10;
  double percent = 0;
  for (auto _ : state) {
    TmuxSession s;
    s.addProgram("vx_console_host");
    s.start("vx_console_host", {mode});
    static const std::regex clock(".*\\d\\d:\\d\\d:\\d\\d$");
    bool ready = TmuxSession::waitUntil(
        [&] { return mode == "pause" ? !s.row(25).empty() : std::regex_match(s.row(1), clock); });
    if (!ready) state.SkipWithError("the routine did not come up");
    double cpu0 = s.programCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    percent = 100 * (s.programCpuSeconds() - cpu0) / wall;
    state.SetIterationTime(wall);
    s.sendKeys({"F10"});
    s.waitForExit();
  }
  state.counters["cpu_percent"] = percent;
}

void BM_WaitingInPause(benchmark::State& state) {
  waiting(state, "pause");
}
void BM_WaitingInMenu(benchmark::State& state) {
  waiting(state, "menu");
}
BENCHMARK(BM_WaitingInPause)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WaitingInMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
