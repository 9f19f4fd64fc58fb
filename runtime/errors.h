// How a program run ends, and the errors the runtime raises.
#pragma once

#include <stdexcept>
#include <string>

namespace vx::rt {

// Thrown by Console::exitNow to end the program: it unwinds to main(), which
// restores the terminal and returns the code. Tests catch it to see how the
// program ended.
struct ProgramExit {
  enum class How { ExitNow, EndPrompt, Started, F10 };
  How how = How::ExitNow;
  int code = 0;
};

// A runtime error with its classic error number ("Subscript out of range" is 9,
// "File not found" is 53). main() reports it and ends the program.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace vx::rt
