// Runs a program on the real console runtime: builds the backends, runs the
// program's main module and turns every way it ends into an exit code.
#pragma once

#include <functional>

#include "runtime/backend.h"
#include "runtime/console.h"

namespace vx::rt {

// The backends of a real run in a terminal.
Backends makeSystemBackends(int argc, char** argv);

int runMain(int argc, char** argv, const std::function<void(Console&)>& program);

}  // namespace vx::rt
