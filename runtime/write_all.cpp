#include "runtime/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace vx::rt {

namespace {

// At the descriptor's position when `at` is null, else at *at.
bool writeLoop(int fd, const char* data, size_t size, const off_t* at, size_t* written) noexcept {
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t n = at == nullptr
                          ? ::write(fd, data + done, size - done)
                          : ::pwrite(fd, data + done, size - done, *at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing at all would be tried for ever.
      if (n == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (written != nullptr) *written = done;
  return ok;
}

}  // namespace

bool writeAll(int fd, const void* data, size_t size, size_t* written) noexcept {
  return writeLoop(fd, static_cast<const char*>(data), size, nullptr, written);
}

bool writeAllAt(int fd, const void* data, size_t size, off_t offset) noexcept {
  return writeLoop(fd, static_cast<const char*>(data), size, &offset, nullptr);
}

}  // namespace vx::rt
