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

// The exit statuses a program ends with, besides the started program's own
// after a hand-over and 128 + the signal's number after a signal.
enum ExitStatus : int {
  kExitDone = 0,            // ended as the program meant to, F10 included
  kExitNoTerminal = 1,      // no usable terminal (or locale) to draw on
  kExitRuntimeError = 2,    // a runtime error, after the end prompt
  kExitProgramMissing = 3,  // the program to start was not found, after the end prompt
  kExitStartFailed = 126,   // the program to start was found but could not be started
  kExitTerminalLost = 129,  // the terminal went away (128 + the hang-up signal)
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
