// Writing a whole block to a file descriptor: write() again after a short
// write or a signal, until every byte has gone or the system refuses. Only
// write() and errno are used, so a signal handler may call it too.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace vx::rt {

// Writes `size` bytes at the descriptor's position. True when all have gone;
// otherwise false with errno telling why (ENOSPC for a write that took
// nothing at all, as a full disk does), and the bytes that did go in
// `written` when it is given.
bool writeAll(int fd, const void* data, size_t size, size_t* written = nullptr) noexcept;

// The same at `offset`, leaving the descriptor's position where it was.
bool writeAllAt(int fd, const void* data, size_t size, off_t offset) noexcept;

}  // namespace vx::rt
