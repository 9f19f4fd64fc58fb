/*
 * Runs work in a forked child and measures its time and the growth of its peak resident memory,
 * apart from the caller's own peak. The child sends its ChildRun as raw bytes through a pipe; the
 * parent reads it, then reaps the child. A failed pipe or fork, a short result or an abnormal exit
 * gives nullopt.
 */
#include "tests/support/child_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

namespace vx::testing {

namespace {

// A figure of /proc/self/status, in bytes; 0 when it is not there.
uint64_t statusBytes(const std::string& field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  return 0;
}

}  // namespace

std::optional<ChildRun> runInChild(const std::function<bool()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // The peak starts again from what the child holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    ChildRun run;
    const uint64_t start = statusBytes("VmHWM");
    const auto t0 = std::chrono::steady_clock::now();
    run.result = work();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t peak = statusBytes("VmHWM");
    // The figures are unsigned, so a peak below the start, or one missing and read as 0, must not
    // wrap round.
    run.peakGrowth = peak > start ? peak - start : 0;
    const bool sent = ::write(fds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  ChildRun run;
  ssize_t got = 0;
  // A read may return only part of the record, so it is gathered until complete.
  while (got < static_cast<ssize_t>(sizeof run)) {
    const ssize_t n =
        ::read(fds[0], reinterpret_cast<char*>(&run) + got, sizeof run - static_cast<size_t>(got));
    if (n <= 0) break;
    got += n;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (got != static_cast<ssize_t>(sizeof run) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return run;
}

}  // namespace vx::testing
