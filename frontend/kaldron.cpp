/*
 * Prepares a state with START and passes it to VX through PeChain.
 */
#include "frontend/kaldron.h"

#include "frontend/chain.h"
#include "frontend/startup.h"

namespace vx {

void Kaldron::run() {
  startup();
  handOver();
}

void Kaldron::startup() {
  START(rt_, state_);
  // Set after START, so 0 stands whatever START leaves there.
  state_.PROGMODE = 0;
}

void Kaldron::handOver() {
  rt_.locate(22, 2);
  rt_.printLine("Loading Vexaria Command Processor...");
  PeChain chain(rt_, state_);
  chain.PETARGET = "VX";
  chain.write();
}

}  // namespace vx
