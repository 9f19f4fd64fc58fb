/*
 * Prepares a program to run, taking over the state PeChain::write left when the command line
 * carries its /CHAIN argument.
 */
#include "suite/startup.h"

#include <cctype>

#include "suite/chain.h"

namespace vx {

bool asksForChain(const std::string& arguments) {
  std::string upper = arguments;
  // toupper is undefined for most negative values, hence the unsigned char cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("/CHAIN") != std::string::npos;
}

void START(rt::Console& console, GameState& state) {
  console.trapF10(true);
  console.removeEnvironment("TMP");
  if (asksForChain(console.commandLine()) && console.fileExists(kChainFile))
    PeChain(console, state).read();
  console.seedRandomFromClock();
}

}  // namespace vx
