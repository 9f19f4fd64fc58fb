// Assembles the backends of a real run.
#include "runtime/system/edges.h"
#include "runtime/system/main_runner.h"
#include "runtime/system/system_clock.h"
#include "runtime/system/system_process.h"

namespace vx::rt {

Backends makeSystemBackends(int argc, char** argv) {
  Backends b;
  b.terminal = makeSystemTerminal();
  b.clock = std::make_unique<SystemClock>();
  b.audio = makeSystemAudio();
  b.printer = makeSystemPrinter();
  b.process = std::make_unique<SystemProcess>(argc, argv);
  return b;
}

}  // namespace vx::rt
