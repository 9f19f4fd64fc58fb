// The terminal of a real run.
#include <cstdio>
#include <cstdlib>

#include "runtime/errors.h"
#include "runtime/system/edges.h"
#include "runtime/terminal/ncurses_terminal.h"

namespace vx::rt {

std::unique_ptr<Terminal> makeSystemTerminal() {
  std::string problem;
  std::unique_ptr<Terminal> terminal = openNcursesTerminal(problem);
  if (!terminal) {
    // Said plainly, rather than a blank or garbled screen.
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(kExitNoTerminal);
  }
  return terminal;
}

}  // namespace vx::rt
