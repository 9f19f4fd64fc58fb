#include "runtime/printer/fd_write.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

#include "runtime/write_all.h"

namespace vx::rt {

namespace {

// Holds SIGPIPE blocked for this thread while it lives, and takes away a
// SIGPIPE that a write raised meanwhile, so that it is never delivered.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeBlocked() {
    if (raised_ && !wasPending_) {
      timespec zero{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &zero) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool wasPending_ = false;
  bool raised_ = false;
};

}  // namespace

bool writeFully(int fd, const std::string& bytes, int timeoutMs, int* error) {
  auto failed = [error](int code) {
    if (error) *error = code;
    return false;
  };
  if (fd < 0) return failed(EBADF);
  SigpipeBlocked guard;
  size_t done = 0;
  for (;;) {
    size_t n = 0;
    if (writeAll(fd, bytes.data() + done, bytes.size() - done, &n)) return true;
    done += n;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The reader is slow: wait for room, and let the next write tell
      // whether the reader has gone.
      pollfd p{fd, POLLOUT, 0};
      int r = ::poll(&p, 1, timeoutMs);
      if (r > 0 && !(p.revents & POLLNVAL)) continue;
      if (r < 0 && errno == EINTR) continue;
      return failed(r == 0 ? ETIMEDOUT : r < 0 ? errno : EBADF);
    }
    if (errno == EPIPE) guard.raised();
    return failed(errno);
  }
}

}  // namespace vx::rt
