// Files written with every step checked: the bytes gather in a buffer, and a
// write that goes short, a flush or a close that fails raises the runtime
// error a user knows. Every descriptor is opened close-on-exec, so no file of
// ours reaches a program started in our place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/errors.h"

namespace vx::rt {

// The runtime error for a failed file operation with the system's error
// code: 61 "Disk full" when the disk or the user's quota is full or the file
// would grow too large, 75 "Path/File access error" for any other failure.
RuntimeError fileError(int errorCode);

class CheckedFile {
 public:
  CheckedFile() = default;
  // A file still open is closed; a failure then goes unreported, since the
  // file has been given up on.
  ~CheckedFile();
  CheckedFile(CheckedFile&& other) noexcept;
  CheckedFile& operator=(CheckedFile&& other) noexcept;
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  // open(2) with O_CLOEXEC added; raises the file error when it fails.
  static CheckedFile open(const std::string& path, int flags, mode_t mode = 0666);
  // Creates the file exclusively (a name that is taken, by anything at all,
  // is never opened or followed); false when the name is taken, the file
  // error for any other failure.
  static bool createNew(const std::string& path, CheckedFile& out, mode_t mode = 0666);
  // Creates a file without a name in the folder (O_TMPFILE), which can be
  // linked in later; false when the folder's file system cannot make one,
  // the file error for any other failure.
  static bool createUnnamed(const std::string& folder, CheckedFile& out, mode_t mode = 0666);

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Makes room on the disk for the file's first `length` bytes before any
  // of them is written, so that a full disk, a quota or a file size limit
  // is found while the file is still as it was: the file error is raised
  // and whatever the attempt added is taken away again. Where the file
  // system cannot reserve space, the growth is written as zero bytes.
  void reserve(uint64_t length);

  // Writes at the descriptor's position, through the buffer; a large block
  // goes to the system at once.
  void write(const void* data, size_t size);
  void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }
  // Writes at an offset of the file, after what is buffered.
  void writeAt(uint64_t offset, const void* data, size_t size);
  // Hands the buffered bytes to the system. After a failed write there is
  // nothing to hand on, and later writes raise the same error again.
  void flush();
  // Flushes and closes; the descriptor is released even when that fails.
  void close();
  // Closes without reporting anything: for a file whose failure has been
  // raised already, or that is left behind as the program ends. Buffered
  // bytes are still written if the system takes them.
  void closeQuietly();

 private:
  explicit CheckedFile(int fd) : fd_(fd) {}
  // Raises the error, after which the file takes no more bytes.
  [[noreturn]] void fail(int errorCode);

  int fd_ = -1;
  int error_ = 0;  // the system's error code of the write that failed
  std::vector<uint8_t> buffer_;
};

}  // namespace vx::rt
