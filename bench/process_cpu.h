// The processor time a running process has used, for the benchmarks that
// measure programs in a real terminal.
#pragma once

#include <fstream>
#include <string>

namespace vx::bench {

// The processor time a process has used so far, in seconds (the scheduler's
// own count in nanoseconds; clock ticks are too coarse for this).
inline double cpuSeconds(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  f >> ns;
  return ns / 1e9;
}

}  // namespace vx::bench
