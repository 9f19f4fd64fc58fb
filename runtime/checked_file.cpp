/*
 * Gathers written bytes in memory and passes them to the system in large pieces, turning failures
 * into runtime errors. Small writes collect in the buffer until a flush, a positioned write, a
 * close or a block that no longer fits sends them on. The first failed write or reservation is
 * remembered, and later writes raise it again. A descriptor of -1 means no file is open, and the
 * closing paths then do nothing.
 */
#include "runtime/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "runtime/write_all.h"

namespace vx::rt {

namespace {

// Bytes gathered before they go to the system: one call for many small
// writes, and a block larger than this goes out as it is.
constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

RuntimeError fileError(int errorCode) {
  if (errorCode == ENOSPC || errorCode == EDQUOT || errorCode == EFBIG)
    return RuntimeError(61, "Disk full");
  return RuntimeError(75, "Path/File access error");
}

CheckedFile::~CheckedFile() {
  closeQuietly();
}

// The source is left with -1, so its destructor cannot close the descriptor that now belongs here.
CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), buffer_(std::move(other.buffer_)) {}

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept {
  if (this != &other) {
    closeQuietly();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

CheckedFile CheckedFile::open(const std::string& path, int flags, mode_t mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) throw fileError(errno);
  return CheckedFile(fd);
}

bool CheckedFile::createNew(const std::string& path, CheckedFile& out, mode_t mode) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw fileError(errno);
  }
  // The assignment first closes whatever file the caller's object still held; when the name is
  // taken or the open fails, that object stays untouched.
  out = CheckedFile(fd);
  return true;
}

bool CheckedFile::createUnnamed(const std::string& folder, CheckedFile& out, mode_t mode) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    // No unnamed files on this file system (or this kernel).
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    throw fileError(errno);
  }
  out = CheckedFile(fd);
  return true;
}

void CheckedFile::fail(int errorCode) {
  error_ = errorCode;
  // Dropping the buffer keeps a later quiet close from writing these bytes after a gap or a
  // partial write.
  buffer_.clear();
  throw fileError(errorCode);
}

void CheckedFile::write(const void* data, size_t size) {
  if (error_ != 0) throw fileError(error_);
  if (fd_ < 0) throw fileError(EBADF);
  auto bytes = static_cast<const uint8_t*>(data);
  // Earlier bytes go out first, so order is kept. With 65,000 bytes buffered, a write of 1,000
  // would make 66,000, over 65,536: the 65,000 are flushed and the 1,000 start a new buffer.
  if (buffer_.size() + size > kBufferBytes) {
    flush();
    if (size >= kBufferBytes) {
      if (!writeAll(fd_, bytes, size)) fail(errno);
      return;
    }
  }
  if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void CheckedFile::reserve(uint64_t length) {
  if (error_ != 0) throw fileError(error_);
  if (fd_ < 0) throw fileError(EBADF);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(errno);
  const auto oldLength = static_cast<uint64_t>(st.st_size);
  // fallocate refuses a length of zero, so an empty request ends here as a success.
  if (length == 0) return;
  int r;
  do {
    r = ::fallocate(fd_, 0, 0, static_cast<off_t>(length));
  } while (r != 0 && errno == EINTR);
  if (r == 0) return;
  int err = errno;
  if ((err == EOPNOTSUPP || err == ENOSYS) && length > oldLength) {
    // No reservation here: the bytes past the old end are written instead.
    static const uint8_t zeros[4096] = {};
    err = 0;
    // Starts at the old end, so existing bytes are never overwritten. Growing from 10,000 to
    // 15,000 writes 4,096 zeros at 10,000, then 904 at 14,096.
    for (uint64_t at = oldLength; at < length && err == 0;) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof zeros, length - at));
      if (!writeAllAt(fd_, zeros, n, static_cast<off_t>(at))) err = errno;
      at += n;
    }
  } else if (err == EOPNOTSUPP || err == ENOSYS) {
    err = 0;  // nothing to grow, and nothing this file system could reserve
  }
  if (err == 0) return;
  // Cuts off a partial growth before raising the error; if the cut itself fails, its error is
  // raised instead.
  if (::fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) != oldLength &&
      ::ftruncate(fd_, static_cast<off_t>(oldLength)) != 0)
    err = errno;
  fail(err);
}

void CheckedFile::writeAt(uint64_t offset, const void* data, size_t size) {
  if (error_ != 0) throw fileError(error_);
  // Buffered bytes must land first, or they would later overwrite what is written here where the
  // two overlap. This also refuses a closed file.
  flush();
  if (!writeAllAt(fd_, data, size, static_cast<off_t>(offset))) fail(errno);
}

void CheckedFile::flush() {
  if (fd_ < 0) throw fileError(EBADF);
  if (buffer_.empty()) return;
  bool ok = writeAll(fd_, buffer_.data(), buffer_.size());
  int err = errno;
  buffer_.clear();
  if (!ok) fail(err);
}

void CheckedFile::close() {
  if (fd_ < 0) return;
  if (error_ != 0) {
    closeQuietly();
    return;
  }
  int err = 0;
  // The first failure is the one kept: an error from the close counts only when this write
  // succeeded.
  if (!buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size())) err = errno;
  buffer_.clear();
  // Some file systems (network ones, for instance) report a write that
  // failed only here. Linux releases the descriptor even when close fails.
  if (::close(std::exchange(fd_, -1)) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) {
    error_ = err;
    throw fileError(err);
  }
}

void CheckedFile::closeQuietly() {
  if (fd_ < 0) return;
  if (!buffer_.empty()) writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  ::close(std::exchange(fd_, -1));
}

}  // namespace vx::rt
