// Running a helper command of the tests (tmux, lpstat, sox ...) without a
// shell, and taking what it printed.
#pragma once

#include <string>
#include <vector>

namespace vx::e2e {

// Runs argv (the first word looked up in PATH) with standard input on
// /dev/null and returns its standard output, and its standard error as well
// with withStderr; status gets its exit status (-1 when a signal ended it,
// 127 when it could not be started).
std::string runCommand(const std::vector<std::string>& argv, int* status = nullptr,
                       bool withStderr = false);

}  // namespace vx::e2e
