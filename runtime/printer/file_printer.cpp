#include "runtime/printer/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include "runtime/printer/fd_write.h"
#include "runtime/printer/printer_line.h"

namespace vx::rt {

namespace {
constexpr int kWriteTimeoutMs = 5000;
}

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrinter::printLine(const std::string& line) {
  if (failed_) return false;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
      failed_ = true;
      return false;
    }
  }
  if (!writeFully(fd_, printerLine(line), kWriteTimeoutMs)) failed_ = true;
  return !failed_;
}

bool FilePrinter::finish() {
  bool ok = !failed_;
  if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
  fd_ = -1;
  failed_ = false;
  return ok;
}

}  // namespace vx::rt
