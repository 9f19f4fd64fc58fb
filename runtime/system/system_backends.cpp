// Assembles the backends of a real run.
#include <signal.h>

#include "runtime/system/edges.h"
#include "runtime/system/main_runner.h"
#include "runtime/system/system_clock.h"
#include "runtime/system/system_process.h"

namespace vx::rt {

Backends makeSystemBackends(int argc, char** argv) {
  Backends b;
  // First, while the signal state is still the one the program was started
  // with: the process keeps it for the program started later.
  b.process = std::make_unique<SystemProcess>(argc, argv);
  // A file-size limit then makes a write fail instead of ending the program
  // (the sound library's own files are written too).
  signal(SIGXFSZ, SIG_IGN);
  b.terminal = makeSystemTerminal();
  b.clock = std::make_unique<SystemClock>();
  b.audio = makeSystemAudio();
  b.printer = makeSystemPrinter();
  return b;
}

}  // namespace vx::rt
