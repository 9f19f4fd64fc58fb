// Whether the terminal type TERM names can show the programs' screen.
#pragma once

#include <string>

namespace vx::rt {

// Why the terminal type cannot show the screen, as the end of a sentence
// ("terminfo does not know it"), or empty when it can. A type terminfo does
// not know, a printing terminal, or one that cannot place the cursor or
// clear the screen (such as "dumb") cannot: the picture would only stream
// past on it. Reads the terminal description and lets it go again.
std::string terminalTypeProblem(const char* term);

}  // namespace vx::rt
