// The processor time and the wake-ups of a running process, for the
// benchmarks that measure programs in a real terminal.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace vx::bench {

// The processor time a process's main thread has used so far, in seconds
// (the scheduler's own count in nanoseconds; clock ticks are too coarse).
inline double cpuSeconds(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  f >> ns;
  return ns / 1e9;
}

// What all threads of a process have used so far: processor seconds, and
// how often a thread was switched off its processor (voluntary and
// involuntary context switches), each switch a wake-up to come.
struct ProcessUsage {
  double cpuSeconds = 0;
  long long switches = 0;
};

inline ProcessUsage processUsage(int pid) {
  ProcessUsage u;
  std::error_code ec;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream sched(task.path() / "schedstat");
    double ns = 0;
    if (sched >> ns) u.cpuSeconds += ns / 1e9;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        u.switches += std::stoll(line.substr(line.find(':') + 1));
    }
  }
  return u;
}

}  // namespace vx::bench
