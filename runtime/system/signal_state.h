// The signal state of a process: how each signal is handled, and which are
// blocked. Taken whole and put back whole, so that a program started later
// gets the state this one was started with.
#pragma once

#include <signal.h>

#include <array>

namespace vx::rt {

class SignalState {
 public:
  // The state now (the mask is the calling thread's).
  static SignalState current();
  // Puts every signal's handling and the mask back as they were taken.
  void apply() const;

 private:
  std::array<struct sigaction, NSIG> actions_{};
  std::array<bool, NSIG> taken_{};
  sigset_t mask_{};
};

}  // namespace vx::rt
