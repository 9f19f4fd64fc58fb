// A frame gathered whole: nothing reaches the terminal until the frame ends,
// then all of it, in the order written, and the library writes straight to
// the terminal again. The terminal here is a pipe.
#include "runtime/terminal/frame_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vx::rt {
namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    close(read);
    close(write);
  }
  // Everything waiting in the pipe.
  std::string take() const {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(read, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
  }
};

void put(int fd, const std::string& s) {
  ASSERT_EQ(write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

TEST(FrameWriter, HoldsAFrameBackUntilItsEndThenSendsItWhole) {
  Pipe terminal;
  ASSERT_GE(terminal.write, 0);
  const int library = fcntl(terminal.write, F_DUPFD_CLOEXEC, 3);
  ASSERT_GE(library, 0);
  {
    FrameWriter w(library, terminal.write);
    put(library, "before;");
    EXPECT_EQ(terminal.take(), "before;");

    w.begin();
    put(library, "row 1;");
    w.add("ours;");
    w.begin();  // nested: the outer frame is the one sent
    put(library, "row 2;");
    w.end();
    EXPECT_EQ(terminal.take(), "") << "part of a frame reached the terminal";
    put(library, "row 3;");
    w.end();
    EXPECT_EQ(terminal.take(), "row 1;ours;row 2;row 3;");

    // A shorter frame after a longer one: only its own bytes.
    w.begin();
    put(library, "x;");
    w.end();
    EXPECT_EQ(terminal.take(), "x;");

    put(library, "after;");
    w.add("ours again;");
    EXPECT_EQ(terminal.take(), "after;ours again;");
    w.end();  // one end too many changes nothing
    put(library, "still;");
    EXPECT_EQ(terminal.take(), "still;");
  }
  close(library);
}

}  // namespace
}  // namespace vx::rt
