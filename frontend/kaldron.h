// The front end KALDRON: start-up, then the hand-over to the command processor.
#pragma once

#include "frontend/game_state.h"
#include "runtime/console.h"

namespace vx {

class Kaldron {
 public:
  explicit Kaldron(rt::Console& console) : rt_(console) {}

  // The whole program; ends through the hand-over.
  [[noreturn]] void run();

  void startup();
  [[noreturn]] void handOver();

  GameState& state() { return state_; }

 private:
  rt::Console& rt_;
  GameState state_;
};

}  // namespace vx
