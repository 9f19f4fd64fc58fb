// Runs a piece of work in a child process of its own, so that its peak
// memory is its own: what the work made the child's resident memory grow by
// at its highest (VmHWM, counted afresh from the start of the work), and the
// time it took.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace vx::testing {

struct ChildRun {
  bool result = false;      // what the work gave back
  uint64_t peakGrowth = 0;  // bytes: the highest resident memory over that at the start
  double seconds = 0;       // the work's own time, on the monotonic clock
};

// Nothing when the child could not be made or ended without reporting.
std::optional<ChildRun> runInChild(const std::function<bool()>& work);

}  // namespace vx::testing
