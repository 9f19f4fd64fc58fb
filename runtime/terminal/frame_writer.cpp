#include "runtime/terminal/frame_writer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/write_all.h"

namespace vx::rt {

FrameWriter::FrameWriter(int libraryFd, int terminalFd)
    : libraryFd_(libraryFd), terminalFd_(terminalFd) {
  if (libraryFd_ >= 0 && libraryFd_ != terminalFd_)
    memoryFd_ = memfd_create("vx-frame", MFD_CLOEXEC);
}

FrameWriter::~FrameWriter() {
  if (memoryFd_ >= 0) close(memoryFd_);
}

void FrameWriter::begin() {
  // The library's descriptor now shares the memory file's offset, so its
  // pieces and ours follow each other in the order written.
  if (depth_++ == 0 && memoryFd_ >= 0) gathering_ = dup3(memoryFd_, libraryFd_, O_CLOEXEC) >= 0;
}

void FrameWriter::add(const std::string& bytes) {
  writeAll(gathering_ ? libraryFd_ : terminalFd_, bytes.data(), bytes.size());
}

void FrameWriter::end() {
  if (depth_ == 0 || --depth_ > 0 || !gathering_) return;
  gathering_ = false;
  dup3(terminalFd_, libraryFd_, O_CLOEXEC);
  // The frame is what was written since the start of the file; the file
  // keeps its size for the next one, which is written over it.
  const off_t size = lseek(memoryFd_, 0, SEEK_CUR);
  lseek(memoryFd_, 0, SEEK_SET);
  if (size <= 0) return;
  held_.resize(static_cast<size_t>(size));
  size_t got = 0;
  while (got < held_.size()) {
    ssize_t n = pread(memoryFd_, held_.data() + got, held_.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  writeAll(terminalFd_, held_.data(), got);
}

}  // namespace vx::rt
