/*
 * Runs the program's four phases in order on one console; start-up works on the same game state
 * that the hand-over later passes to the chain.
 */
#include "kaldron/kaldron.h"

#include "kaldron/title_sequence.h"
#include "suite/chain.h"
#include "suite/instructions.h"
#include "suite/startup.h"

namespace vx {

void Kaldron::run() {
  startup();
  titleSequence();
  instructionsOffer();
  // Must stay last: it does not return, which is what lets run() be [[noreturn]].
  handOver();
}

void Kaldron::startup() {
  START(rt_, state_);
  // The state handed on was prepared by the front end.
  state_.PROGMODE = 0;
}

void Kaldron::titleSequence() {
  TitleSequence(rt_, standard_, sound_).run();
}

void Kaldron::instructionsOffer() {
  InstructionsViewer(rt_, standard_).show("VXINST.DOC");
}

void Kaldron::handOver() {
  rt_.locate(22, 2);
  rt_.printLine("Loading Vexaria Command Processor...");
  PeChain chain(rt_, state_);
  chain.PETARGET = "VX";
  chain.write();
}

}  // namespace vx
