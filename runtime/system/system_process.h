// The real process: its arguments, its own program file, and the start of
// another program in its place.
#pragma once

#include <string>
#include <vector>

#include "runtime/backend.h"

namespace vx::rt {

class SystemProcess : public Process {
 public:
  SystemProcess(int argc, char** argv);
  std::string commandLine() override;
  std::string programPath() override;
  // Replaces this program with the other one (exec), keeping the current
  // directory and the environment; returns only when that failed.
  void start(const std::string& path, const std::vector<std::string>& args) override;

 private:
  std::vector<std::string> argv_;
};

}  // namespace vx::rt
