#include "runtime/system/main_runner.h"

#include <unistd.h>

#include <cstdio>

namespace vx::rt {

namespace {
// How long the end of the program waits for the sound device to close.
constexpr double kSoundGrace = 0.2;
}  // namespace

int runMain(int argc, char** argv, const std::function<void(Console&)>& program) {
  Backends backends = makeSystemBackends(argc, argv);
  Terminal* terminal = backends.terminal.get();
  AudioOut* audio = backends.audio.get();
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
    // The files are closed and checked first; then the sound device gets a
    // short grace. A sound server that does not answer keeps nobody waiting:
    // the process ends, and the system closes the rest.
    console.closeAllFiles();
    if (!audio->close(kSoundGrace)) {
      std::fflush(nullptr);
      _exit(code);
    }
  }
  return code;
}

}  // namespace vx::rt
