// The one write loop of the runtime: every byte goes, in order, through
// short writes and signals; a refusal says why and how much went.
#include "runtime/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace vx::rt {
namespace {

std::atomic<int> gSignals{0};
extern "C" void countSignal(int) {
  ++gSignals;
}

// Whether the thread `tid` of this process waits in write(), as the system
// tells.
bool waitsInWrite(pid_t tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/syscall");
  std::string number;
  return f >> number && number == std::to_string(SYS_write);
}

TEST(WriteAll, SignalsDuringALongWriteToAPipeLoseNothingAndEndNothing) {
  // No SA_RESTART: each signal ends the blocked write() early, with part of
  // the block written or, when nothing of it has gone yet, with EINTR.
  gSignals = 0;
  struct sigaction sa {};
  struct sigaction old {};
  sa.sa_handler = countSignal;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
  // The pipe full before the write starts, so that its first write() waits
  // with nothing written.
  size_t filled = 0;
  const std::string filler(4096, 'f');
  for (ssize_t n; (n = write(fds[1], filler.data(), filler.size())) > 0;)
    filled += static_cast<size_t>(n);
  ASSERT_GT(filled, 0u);
  fcntl(fds[1], F_SETFL, 0);

  std::string bytes(1 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  std::atomic<pid_t> writerTid{0};
  std::atomic<bool> writing{true}, ok{false};
  std::thread writer([&] {
    writerTid = gettid();
    ok = writeAll(fds[1], bytes.data(), bytes.size());
    writing = false;
    close(fds[1]);
  });
  while (writerTid == 0 || !waitsInWrite(writerTid)) sched_yield();
  // Nothing is read until the handler has run, so that the write() it
  // ended had nothing written.
  pthread_kill(writer.native_handle(), SIGUSR1);
  while (gSignals == 0) sched_yield();

  // Then signals while it writes, each before a little is read.
  fcntl(fds[0], F_SETFL, 0);
  std::string got;
  char buf[4096];
  for (;;) {
    if (writing) pthread_kill(writer.native_handle(), SIGUSR1);
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  writer.join();
  close(fds[0]);
  sigaction(SIGUSR1, &old, nullptr);

  EXPECT_GT(gSignals.load(), 1);
  EXPECT_TRUE(ok);
  ASSERT_GE(got.size(), filled);
  EXPECT_EQ(got.substr(0, filled), std::string(filled, 'f'));
  EXPECT_TRUE(got.substr(filled) == bytes)
      << got.size() - filled << " of " << bytes.size() << " bytes, or out of order";
}

// A descriptor to write to, and what keeps its other end.
struct Target {
  int fd = -1;
  int other = -1;
  ~Target() {
    if (fd >= 0) close(fd);
    if (other >= 0) close(other);
  }
};

TEST(WriteAll, ARefusalGivesTheSystemsReasonAndTheBytesThatWent) {
  // A broken pipe's SIGPIPE is held for this thread and taken away after.
  sigset_t pipeSet, oldMask;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);

  struct Row {
    const char* name;
    std::function<void(Target&)> open;
    size_t size;
    int error;
    // The bytes that go before the refusal; -1: the pipe's capacity.
    long written;
  };
  const Row rows[] = {
      {"a pipe whose reader has gone",
       [](Target& t) {
         int fds[2];
         ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
         close(fds[0]);
         t.fd = fds[1];
       },
       100, EPIPE, 0},
      {"a device that is full", [](Target& t) { t.fd = open("/dev/full", O_WRONLY | O_CLOEXEC); },
       100, ENOSPC, 0},
      {"a pipe that takes no more without waiting",
       [](Target& t) {
         int fds[2];
         ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
         t.other = fds[0];
         t.fd = fds[1];
       },
       256 * 1024, EAGAIN, -1},
      {"a descriptor that is not open", [](Target& t) { t.fd = -1; }, 100, EBADF, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Target t;
    row.open(t);
    if (row.error != EBADF) {
      ASSERT_GE(t.fd, 0);
    }
    const long want = row.written >= 0 ? row.written : fcntl(t.fd, F_GETPIPE_SZ);
    const std::string bytes(row.size, 'x');
    size_t written = 12345;
    errno = 0;
    EXPECT_FALSE(writeAll(t.fd, bytes.data(), bytes.size(), &written));
    EXPECT_EQ(errno, row.error);
    EXPECT_EQ(written, static_cast<size_t>(want));
  }

  timespec zero{0, 0};
  while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
}

}  // namespace
}  // namespace vx::rt
