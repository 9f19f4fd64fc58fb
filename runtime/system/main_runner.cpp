#include "runtime/system/main_runner.h"

namespace vx::rt {

int runMain(int argc, char** argv, const std::function<void(Console&)>& program) {
  Backends backends = makeSystemBackends(argc, argv);
  Terminal* terminal = backends.terminal.get();
  int code = kExitDone;
  {
    Console console(std::move(backends));
    // The terminal's waits end on input, so a quiet loop may sleep in them.
    console.setIdleBackoff(true);
    try {
      try {
        console.holdWhileTooSmall();
        program(console);
      } catch (const RuntimeError& e) {
        // A runtime error ends the program with its number and message.
        console.lineEnd();
        console.printLine(std::string(e.what()) + " (error " + std::to_string(e.number()) + ")");
        console.endWithPrompt(kExitRuntimeError);
      }
    } catch (const ProgramExit& e) {
      code = e.code;
    }
    terminal->restore();
  }
  return code;
}

}  // namespace vx::rt
