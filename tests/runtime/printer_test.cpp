// The real printers: lines through an lp-like command started without a
// shell, and lines appended to a file. What lp itself delivers to a print
// scheduler is checked end to end (tests/e2e/lp_printer_test.cpp); the
// commands here stand in for lp only where a scheduler could not show the
// fault: the files lp is given, and an lp that fails or stops reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/printer/file_printer.h"
#include "runtime/printer/lp_printer.h"
#include "tests/support/scratch_dir.h"

namespace vx::rt {
namespace {

using testing::ScratchDir;

bool sigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

TEST(FilePrinter, AppendsEachLineAtOnceAndEveryJobAfterTheLast) {
  ScratchDir dir;
  FilePrinter p("out.txt");
  EXPECT_TRUE(p.printLine("first"));
  EXPECT_EQ(dir.read("out.txt"), "first\n");  // there before the job ends
  EXPECT_TRUE(p.printLine(""));
  EXPECT_TRUE(p.finish());
  EXPECT_TRUE(p.printLine("second job"));
  EXPECT_TRUE(p.finish());
  EXPECT_EQ(dir.read("out.txt"), "first\n\nsecond job\n");
}

TEST(FilePrinter, CodePage437LinesArriveInUtf8WithControlCodesKept) {
  ScratchDir dir;
  FilePrinter p("out.txt");
  EXPECT_TRUE(p.printLine("\xc9\xcd\xbb box\tand\x0c page"));
  EXPECT_TRUE(p.finish());
  EXPECT_EQ(dir.read("out.txt"), "\u2554\u2550\u2557 box\tand\x0c page\n");
}

TEST(FilePrinter, AFileThatCannotBeMadeFailsTheJob) {
  ScratchDir dir;
  FilePrinter p("no/such/folder/out.txt");
  EXPECT_FALSE(p.printLine("x"));
  EXPECT_FALSE(p.printLine("y"));
  EXPECT_FALSE(p.finish());
}

TEST(LpPrinter, LpGetsNoneOfTheProgramsOtherFiles) {
  ScratchDir dir;
  int fd = ::open("/dev/null", O_RDONLY);  // as a terminal would be: not closed on exec
  ASSERT_GE(fd, 3);
  std::string check = "cat >/dev/null; if [ -e /proc/$$/fd/" + std::to_string(fd) +
                      " ]; then echo kept; else echo closed; fi > fd.txt";
  LpPrinter p({"sh", "-c", check});
  EXPECT_TRUE(p.printLine("x"));
  EXPECT_TRUE(p.finish());
  ::close(fd);
  EXPECT_EQ(dir.read("fd.txt"), "closed\n");
}

TEST(LpPrinter, AJobThatFailsOrCannotStartIsReportedAndNothingIsKilled) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> command;
  };
  const std::vector<Case> cases = {
      {"command missing", {"vx-no-such-command-for-printing"}},
      {"ends with an error", {"false"}},
      // Ends without reading: the writes hit a closed pipe, which must not
      // end the test program through SIGPIPE.
      {"reads nothing", {"true"}},
      {"closes its input and stays", {"sh", "-c", "exec <&-; exec sleep 0.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpPrinter p(c.command);
    const std::string line(79, 'x');
    bool allTaken = true;
    for (int i = 0; i < 2000; ++i) allTaken = p.printLine(line) && allTaken;
    EXPECT_FALSE(allTaken);
    EXPECT_FALSE(p.finish());
    EXPECT_FALSE(sigpipePending());
  }
}

}  // namespace
}  // namespace vx::rt
