// The front end KALDRON: start-up, the title sequence, the instructions
// offer, and the hand-over to the command processor.
#pragma once

#include "console/mouse_shim.h"
#include "console/soundfx.h"
#include "console/standard.h"
#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

class Kaldron {
 public:
  explicit Kaldron(rt::Console& console)
      : rt_(console), mouse_(console), standard_(console, mouse_), sound_(console, standard_) {}

  // The whole program; ends through the hand-over.
  [[noreturn]] void run();

  // Its phases, in order.
  void startup();
  void titleSequence();
  void instructionsOffer();
  [[noreturn]] void handOver();

  GameState& state() { return state_; }

 private:
  rt::Console& rt_;
  MouseShim mouse_;
  Standard standard_;
  SoundFx sound_;
  GameState state_;
};

}  // namespace vx
