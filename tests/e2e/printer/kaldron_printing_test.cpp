// KALDRON's printed instructions through the test run's print scheduler: one
// job of their lines, and none at all when the printer asked for is one the
// scheduler has not.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/kaldron_user.h"
#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// The text as the print system gets it: code page 437 in UTF-8, by the C
// library's own table.
std::string utf8FromCp437(std::string text) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no CP437 in iconv)";
  std::string out(text.size() * 3, '\0');
  char* in = text.data();
  char* to = out.data();
  size_t inLeft = text.size(), outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "(not code page 437)";
  out.resize(out.size() - outLeft);
  return out;
}

// The jobs of a list that are not in another.
std::vector<int> added(std::vector<int> now, const std::vector<int>& before) {
  now.erase(std::remove_if(now.begin(), now.end(),
                           [&](int id) {
                             return std::find(before.begin(), before.end(), id) != before.end();
                           }),
            now.end());
  return now;
}

TEST(KaldronUserE2E, PrintedInstructionsReachTheSchedulerAsOneJobOfTheirLines) {
  std::string why;
  auto cups = PrintScheduler::fromEnvironment(why);
  ASSERT_TRUE(cups) << why;
  const std::vector<int> before = cups->jobs(cups->printer());

  TmuxSession s;
  std::string doc = shippedDocument();
  std::vector<std::string> lines = linesOf(doc, "\r\n");
  ASSERT_GT(lines.size(), 44u);
  s.writeFile("VXINST.DOC", doc);
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  // lp prints to the scheduler's default printer; a home of its own keeps a
  // user's printer choices out.
  s.start("KALDRON", {}, {{"CUPS_SERVER", cups->socket()}, {"HOME", s.folder()}});
  ASSERT_NO_FATAL_FAILURE(readAndPrint(s, lines, [](size_t) {}));
  ASSERT_TRUE(s.waitForStandIn()) << describeScreen(s);
  EXPECT_EQ(s.waitForExit(), 0);

  // lp has handed the job over before the game starts; the scheduler then
  // completes it.
  std::vector<int> done;
  EXPECT_TRUE(s.waitUntil([&] {
    done = added(cups->jobs(cups->printer(), "completed"), before);
    return !done.empty();
  })) << "no job completed";
  EXPECT_EQ(added(cups->jobs(cups->printer()), before), done);
  ASSERT_EQ(done.size(), 1u);
  std::string expected;
  for (const auto& line : lines) expected += utf8FromCp437(line) + "\n";
  EXPECT_EQ(PrintScheduler::jobData(cups->jobsFolder(), done[0]), expected);
}

TEST(KaldronUserE2E, ToAPrinterTheSchedulerHasNotTheDocumentIsShownAndTheUserToldOnce) {
  std::string why;
  auto cups = PrintScheduler::fromEnvironment(why);
  ASSERT_TRUE(cups) << why;
  const std::vector<int> before = cups->jobs(cups->printer());
  std::vector<int> told =
      noticesWithoutAPrinter({{"CUPS_SERVER", cups->socket()}, {"PRINTER", "vx-no-such-printer"}});
  EXPECT_EQ(told.size(), 1u);
  // Nothing went to the printer there is.
  EXPECT_EQ(cups->jobs(cups->printer()), before);
}

}  // namespace
}  // namespace vx::e2e
