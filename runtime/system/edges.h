// The real edges of the runtime, one factory each, defined in the file of
// the same name.
#pragma once

#include <memory>

#include "runtime/backend.h"

namespace vx::rt {

std::unique_ptr<Terminal> makeSystemTerminal();
std::unique_ptr<AudioOut> makeSystemAudio();
std::unique_ptr<Printer> makeSystemPrinter();

}  // namespace vx::rt
