// Creating the largest galaxy: 70 by 70 quadrants, 4,900 stars with the
// counter printed for every one.
//
// BM_GalaxyCreation70 runs it on the test runtime (the creator's own work).
// BM_GalaxyCreation70InTerminal runs it on the real console runtime in a
// child process whose terminal is a pseudo-terminal, and reports the child's
// processor time for the creation, the bytes it sent to the terminal and how
// many screens it sent (at most about one a frame while it prints).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "creator/vxcreate.h"
#include "runtime/system/main_runner.h"
#include "runtime/testing/test_runtime.h"

namespace {

void prepare(vx::VxCreate& c, vx::rt::Console& console) {
  c.setUp();
  console.locate(18, 1);
  c.state().QUADSIZE = 70;
  c.state().TOTFLEETNUM = 250;
  c.state().TOTSHIPNUM = 250;
}

void BM_GalaxyCreation70(benchmark::State& st) {
  for (auto _ : st) {
    vx::testing::TestRuntime t;
    vx::VxCreate c(t.console());
    prepare(c, t.console());
    c.galaxyCreation();
    benchmark::DoNotOptimize(c.state().LOCATION(1, 1));
  }
}
BENCHMARK(BM_GalaxyCreation70)->Unit(benchmark::kMillisecond);

// The real terminal, with a count of the screens sent to it.
class CountingTerminal : public vx::rt::Terminal {
 public:
  explicit CountingTerminal(std::unique_ptr<vx::rt::Terminal> real) : real_(std::move(real)) {}
  void present(const vx::rt::ScreenModel& screen) override {
    ++presents;
    real_->present(screen);
  }
  bool nextEvent(vx::rt::InputEvent& ev) override { return real_->nextEvent(ev); }
  void waitForInput(double seconds) override { real_->waitForInput(seconds); }
  void restore() override { real_->restore(); }
  long presents = 0;

 private:
  std::unique_ptr<vx::rt::Terminal> real_;
};

double processSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The child: the real console on the pseudo-terminal. It tells the parent
// over the pipe when the creation starts (after its output so far has been
// taken) and, at the end, the processor seconds the creation took.
[[noreturn]] void child(int report) {
  setenv("TERM", "tmux-256color", 1);
  char name[] = "VXCREATE";
  char* argv[] = {name, nullptr};
  vx::rt::Backends backends = vx::rt::makeSystemBackends(1, argv);
  auto counting = std::make_unique<CountingTerminal>(std::move(backends.terminal));
  CountingTerminal* terminal = counting.get();
  backends.terminal = std::move(counting);
  vx::rt::Console console(std::move(backends));
  vx::VxCreate c(console);
  prepare(c, console);
  console.idle(0);  // the title screen goes out first
  tcdrain(STDOUT_FILENO);
  if (write(report, "S", 1) != 1) _exit(2);
  double start = processSeconds();
  long presentsBefore = terminal->presents;
  c.galaxyCreation();
  console.idle(0);  // and the last counter value
  double cpu = processSeconds() - start;
  long presents = terminal->presents - presentsBefore;
  tcdrain(STDOUT_FILENO);
  char line[64];
  int n = std::snprintf(line, sizeof line, "E%.6f %ld\n", cpu, presents);
  if (write(report, line, static_cast<size_t>(n)) != n) _exit(2);
  console.terminal().restore();
  tcdrain(STDOUT_FILENO);
  _exit(0);
}

void BM_GalaxyCreation70InTerminal(benchmark::State& st) {
  double cpuTotal = 0, bytesTotal = 0, presentsTotal = 0;
  for (auto _ : st) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
      st.SkipWithError("pipe");
      return;
    }
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
      st.SkipWithError("forkpty");
      return;
    }
    if (pid == 0) {
      close(pipeFd[0]);
      child(pipeFd[1]);
    }
    close(pipeFd[1]);
    long bytes = 0, atStart = -1;
    std::string reply;
    bool done = false, masterOpen = true;
    char buf[65536];
    while (!done) {
      pollfd fds[2] = {{master, POLLIN, 0}, {pipeFd[0], POLLIN, 0}};
      if (poll(fds, masterOpen ? 2 : 1, 10000) <= 0) break;
      if (masterOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
          bytes += n;
        else
          masterOpen = false;
      }
      if (fds[1].revents & (POLLIN | POLLHUP)) {
        ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
          if (buf[i] == 'S') atStart = bytes;
          reply.push_back(buf[i]);
        }
        if (reply.find('\n') != std::string::npos) done = true;
      }
    }
    // Whatever the child still has on its way out is not the creation's.
    close(pipeFd[0]);
    if (!done) kill(pid, SIGKILL);
    int status = 0;
    for (;;) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
    }
    close(master);
    waitpid(pid, &status, 0);
    size_t e = reply.find('E');
    if (!done || atStart < 0 || e == std::string::npos) {
      st.SkipWithError("the child did not report");
      return;
    }
    char* rest = nullptr;
    double cpu = std::strtod(reply.c_str() + e + 1, &rest);
    cpuTotal += cpu;
    presentsTotal += std::strtod(rest, nullptr);
    bytesTotal += static_cast<double>(bytes - atStart);
    st.SetIterationTime(cpu);
  }
  st.counters["cpu_s"] = benchmark::Counter(cpuTotal, benchmark::Counter::kAvgIterations);
  st.counters["bytes"] = benchmark::Counter(bytesTotal, benchmark::Counter::kAvgIterations);
  st.counters["presents"] = benchmark::Counter(presentsTotal, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GalaxyCreation70InTerminal)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
