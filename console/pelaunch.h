// The program launcher: hands control from the running program to another
// program of the suite, looked up beside the running program's own file.
#pragma once

#include <string>
#include <vector>

#include "runtime/console.h"

namespace vx {

// The target path: the directory part of the program path (up to the later
// of the last "/" and the last "\"), the program name in upper case, and the
// platform's program extension.
std::string launchTarget(const std::string& programPath, const std::string& prog,
                         const std::string& extension);

// The arguments of an argument text: its words between blanks (" /CHAIN"
// is the one argument "/CHAIN"; an empty text is none).
std::vector<std::string> argumentWords(const std::string& args);

class ProgramLauncher {
 public:
  explicit ProgramLauncher(rt::Console& console) : rt_(console) {}

  // Starts PROG with ARGS and ends the running program; when the program
  // file is missing, says so and ends through the key prompt. Never returns;
  // the exit status tells a missing program, and one that would not start.
  [[noreturn]] void PELAUNCH(const std::string& PROG, const std::string& ARGS);

 private:
  rt::Console& rt_;
};

}  // namespace vx
