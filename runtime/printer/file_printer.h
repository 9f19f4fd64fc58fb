// A printer that appends the printed lines to a file: for users without a
// printer, and for the tests.
#pragma once

#include <string>

#include "runtime/backend.h"

namespace vx::rt {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Appends the line and a line end at once, opening the file (created
  // when missing) with the job's first line.
  bool printLine(const std::string& line) override;
  bool finish() override;

 private:
  std::string path_;
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace vx::rt
