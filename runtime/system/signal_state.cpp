#include "runtime/system/signal_state.h"

namespace vx::rt {

SignalState SignalState::current() {
  SignalState s;
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<size_t>(sig);
    // A signal whose action can't be read, or that can't be changed, stays untaken, and apply()
    // skips it.
    s.taken_[i] = sig != SIGKILL && sig != SIGSTOP && sigaction(sig, nullptr, &s.actions_[i]) == 0;
  }
  sigprocmask(SIG_BLOCK, nullptr, &s.mask_);
  return s;
}

void SignalState::apply() const {
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<size_t>(sig);
    if (taken_[i]) sigaction(sig, &actions_[i], nullptr);
  }
  // The mask comes last, so a signal it unblocks meets its restored handling.
  sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace vx::rt
