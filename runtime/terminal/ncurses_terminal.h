// The terminal of a real run, through ncursesw: the 80x25 screen model drawn
// at the top left, keys and mouse read back, and the terminal left as the
// user's shell had it on every way out.
#pragma once

#include <memory>
#include <string>

#include "runtime/backend.h"

namespace vx::rt {

// The terminal on standard input and output, or null with the reason it
// cannot be used (no UTF-8 locale, no terminal, an unknown terminal type).
std::unique_ptr<Terminal> openNcursesTerminal(std::string& problem);

}  // namespace vx::rt
