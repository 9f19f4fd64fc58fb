// Assembles the backends of a real run: the terminal through ncursesw, the
// sound through SDL2, and the printer.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/audio/sdl_audio.h"
#include "runtime/errors.h"
#include "runtime/printer/file_printer.h"
#include "runtime/printer/lp_printer.h"
#include "runtime/system/main_runner.h"
#include "runtime/system/system_clock.h"
#include "runtime/system/system_process.h"
#include "runtime/terminal/ncurses_terminal.h"

namespace vx::rt {
namespace {

// The terminal; without a usable one the program ends at once, saying why
// plainly rather than leaving a blank or garbled screen.
std::unique_ptr<Terminal> makeSystemTerminal() {
  std::string problem;
  std::unique_ptr<Terminal> terminal = openNcursesTerminal(problem);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(kExitNoTerminal);
  }
  return terminal;
}

// The CUPS lp command, or, when VX_PRINTER_FILE names a file, that file,
// which then gets the printed lines appended.
std::unique_ptr<Printer> makeSystemPrinter() {
  const char* file = std::getenv("VX_PRINTER_FILE");
  if (file && *file) return std::make_unique<FilePrinter>(file);
  return std::make_unique<LpPrinter>();
}

}  // namespace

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
  b.audio = makeSdlAudio();
  b.printer = makeSystemPrinter();
  return b;
}

}  // namespace vx::rt
