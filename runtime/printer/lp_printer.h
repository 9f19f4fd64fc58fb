// Printing through the CUPS lp command: one print job per document, fed line
// by line through a pipe to an lp started without a shell. lp picks the
// printer as it always does (PRINTER, LPDEST, the user's and the system's
// default).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "runtime/backend.h"

namespace vx::rt {

class LpPrinter : public Printer {
 public:
  // The command that takes a job's text on its standard input; the first
  // word is looked up in PATH.
  explicit LpPrinter(std::vector<std::string> command = {"lp", "-s"});
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  // Writes the line at once, starting the job's lp with the first line.
  // False when lp could not be started, has ended, or does not read; the
  // rest of that job is then refused too.
  bool printLine(const std::string& line) override;
  // Ends the input of the job and waits a little for lp to hand it to the
  // print system; false when the job failed (lp ended with an error).
  bool finish() override;

 private:
  bool startJob();
  // Whether lp has ended already, noting how.
  bool childEnded(bool wait);
  void closePipe();

  std::vector<std::string> command_;
  int fd_ = -1;
  pid_t pid_ = -1;
  bool failed_ = false;
  int status_ = 0;
};

}  // namespace vx::rt
