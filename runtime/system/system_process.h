// The real process: its arguments, its own program file, and the start of
// another program in its place.
#pragma once

#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/system/signal_state.h"

namespace vx::rt {

class SystemProcess : public Process {
 public:
  // Made before anything changes a signal's handling: it takes the signal
  // state the program was started with.
  SystemProcess(int argc, char** argv);
  std::string commandLine() override;
  std::string programPath() override;
  // Replaces this program with the other one (exec), keeping the current
  // directory and the environment and giving it the signal state this
  // program was started with; returns only when that failed.
  bool start(const std::string& path, const std::vector<std::string>& args) override;

 private:
  std::vector<std::string> argv_;
  SignalState startSignals_;
};

}  // namespace vx::rt
