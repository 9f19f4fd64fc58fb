#include "runtime/printer/lp_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "runtime/printer/fd_write.h"
#include "runtime/printer/printer_line.h"

extern char** environ;

namespace vx::rt {

namespace {
// How long a line may wait for lp to read, and how long the end of a job
// waits for lp to hand the job over before the program goes on without it.
constexpr int kWriteTimeoutMs = 5000;
constexpr double kFinishWaitSeconds = 5.0;
}  // namespace

LpPrinter::LpPrinter(std::vector<std::string> command) : command_(std::move(command)) {}

LpPrinter::~LpPrinter() {
  // A job still open (the program ended in the middle of a document) gets
  // the lines it was given; lp finishes it on its own.
  closePipe();
  if (pid_ > 0) childEnded(false);
}

void LpPrinter::closePipe() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LpPrinter::startJob() {
  if (command_.empty()) return false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;

  // lp reads the job from the pipe; what it says goes nowhere, so that it
  // never writes over the screen.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Nothing else of this program (its terminal, its audio device) goes with it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

  // It starts with nothing blocked and SIGPIPE in its default handling.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipe;
  sigemptyset(&none);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipe);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (auto& w : command_) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int err = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return false;
  }
  pid_ = pid;
  fd_ = fds[1];
  // A line never blocks the program for long: a write that finds the pipe
  // full waits a bounded time for lp to read.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  status_ = 0;
  return true;
}

bool LpPrinter::childEnded(bool wait) {
  if (pid_ <= 0) return true;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kFinishWaitSeconds);
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = status;
      pid_ = -1;
      return true;
    }
    if (r < 0 && errno != EINTR) {
      // Someone else reaped it: how it ended is not known.
      status_ = 0;
      pid_ = -1;
      return true;
    }
    if (!wait || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool LpPrinter::printLine(const std::string& line) {
  if (failed_) return false;
  if (fd_ < 0 && !startJob()) {
    failed_ = true;
    return false;
  }
  // lp that has ended before its input did (no printer to send to) takes no
  // more lines.
  if (childEnded(false) || !writeFully(fd_, printerLine(line), kWriteTimeoutMs)) {
    failed_ = true;
    closePipe();
  }
  return !failed_;
}

bool LpPrinter::finish() {
  bool ok = !failed_;
  bool started = fd_ >= 0 || pid_ > 0;
  closePipe();
  if (started && childEnded(true)) {
    ok = ok && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }
  // An lp still busy after the wait is left to finish the job on its own.
  pid_ = -1;
  failed_ = false;
  return ok;
}

}  // namespace vx::rt
