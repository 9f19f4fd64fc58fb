// The lp printer of a real run against the test run's print scheduler: what
// arrives at the printer.
#include "runtime/printer/lp_printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

TEST(LpPrinterE2E, EachDocumentIsAJobOfItsOwnInUtf8AtThePrinterNamedInPRINTER) {
  std::string why;
  auto cups = PrintScheduler::fromEnvironment(why);
  ASSERT_TRUE(cups) << why;
  testing::ScratchDir dir;
  // A second printer beside the default one, which PRINTER names.
  const std::string other = "vx-other";
  ASSERT_TRUE(cups->addPrinter(other, dir.path().string()));
  // The destructor takes the printer away even when an ASSERT returns early. Being declared after
  // dir and cups, it runs before either goes, so the printer is removed while the folder it prints
  // to still exists.
  struct Removed {
    const PrintScheduler& cups;
    std::string name;
    ~Removed() { cups.removePrinter(name); }
  } removed{*cups, other};
  const std::vector<int> atDefault = cups->jobs(cups->printer());

  setenv("PRINTER", other.c_str(), 1);
  rt::LpPrinter p;
  // The bytes are code page 437 and must arrive as UTF-8: C9 CD BB, a piece of a box, becomes
  // U+2554 U+2550 U+2557.
  EXPECT_TRUE(p.printLine("\xc9\xcd\xbb box"));
  EXPECT_TRUE(p.printLine(""));
  EXPECT_TRUE(p.printLine("\xb0\xb1\xb2 shades\tand a tab"));
  // Ends the first job; the next printLine on the same object begins another.
  EXPECT_TRUE(p.finish());
  EXPECT_TRUE(p.printLine("second document"));
  EXPECT_TRUE(p.finish());
  unsetenv("PRINTER");

  std::vector<int> done;
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    done = cups->jobs(other, "completed");
    return done.size() >= 2;
  })) << done.size()
      << " jobs completed";
  // The scheduler numbers jobs upwards, so after sorting done[0] is the first document.
  std::sort(done.begin(), done.end());
  ASSERT_EQ(done.size(), 2u);
  // Counts unfinished jobs too, so a stray third one would show.
  EXPECT_EQ(cups->jobs(other).size(), 2u);
  EXPECT_EQ(PrintScheduler::jobData(dir.path().string(), done[0]),
            "\u2554\u2550\u2557 box\n\n\u2591\u2592\u2593 shades\tand a tab\n");
  EXPECT_EQ(PrintScheduler::jobData(dir.path().string(), done[1]), "second document\n");
  EXPECT_EQ(cups->jobs(cups->printer()), atDefault);
}

}  // namespace
}  // namespace vx::e2e
