#include "runtime/printer/file_printer.h"

#include <fcntl.h>

#include "runtime/printer/fd_write.h"
#include "runtime/printer/printer_line.h"

namespace vx::rt {

namespace {
constexpr int kWriteTimeoutMs = 5000;
}

bool FilePrinter::printLine(const std::string& line) {
  if (failed_) return false;
  if (!file_.isOpen()) {
    try {
      file_ = CheckedFile::open(path_, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK, 0644);
    } catch (const RuntimeError&) {
      failed_ = true;
      return false;
    }
  }
  // Each line goes to the file at once, so that it is there while the page
  // that shows it waits.
  int error = 0;
  if (!writeFully(file_.fd(), printerLine(line), kWriteTimeoutMs, &error)) {
    failed_ = true;
    throw fileError(error);
  }
  return true;
}

bool FilePrinter::finish() {
  bool ok = !failed_;
  failed_ = false;
  if (ok)
    file_.close();
  else
    file_.closeQuietly();
  return ok;
}

}  // namespace vx::rt
