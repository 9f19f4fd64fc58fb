// A printer that appends the printed lines to a file: for users without a
// printer, and for the tests. A file that cannot be opened is a printer that
// is not there; once the file is open, a write or a close that fails is the
// file's runtime error (61 "Disk full" for a full disk), as for any file.
#pragma once

#include <string>

#include "runtime/backend.h"
#include "runtime/checked_file.h"

namespace vx::rt {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}

  // Appends the line and a line end at once, opening the file (created
  // when missing) with the job's first line.
  bool printLine(const std::string& line) override;
  bool finish() override;

 private:
  std::string path_;
  CheckedFile file_;
  bool failed_ = false;
};

}  // namespace vx::rt
