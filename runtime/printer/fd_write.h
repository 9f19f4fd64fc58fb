// Writing the whole of a text to a file descriptor without the program ever
// being ended by SIGPIPE when the reader has gone.
#pragma once

#include <string>

namespace vx::rt {

// Writes all bytes; false on any failure (the reader gone, a full disk, or
// a reader that takes nothing for timeoutMs on a non-blocking descriptor),
// with the system's error code in `error` when one is given (ETIMEDOUT for
// the reader that took nothing).
bool writeFully(int fd, const std::string& bytes, int timeoutMs, int* error = nullptr);

}  // namespace vx::rt
