// KALDRON used as a user would in a real terminal: the title, both
// questions, the instructions page by page with the printer echo, and the
// hand-over to the game; printing through the test run's print scheduler;
// and F10 during the title.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// Both questions stand on row 22 from column 2; a star of the title may
// stand beside them, so the waits look for them anywhere in the row.
const std::string kOffer = "Do you want Instructions (y or n)?";
const std::string kPrinterQuestion = "Send output to printer (y or n)?";
const std::string kPause = "Press any key or click left mouse button to continue.";
constexpr double kTitle = 30;  // about twelve seconds, on a loaded machine more

// The document the suite ships, from the source tree.
std::string shippedDocument() {
  auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" /
              "VXINST.DOC";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t e; (e = text.find(end, start)) != std::string::npos; start = e + end.size())
    lines.push_back(text.substr(start, e - start));
  return lines;
}

// The 1-based column at which a text stands in a row of UTF-8 text; 0 when
// it is not there.
int columnOf(const std::string& row, const std::string& text) {
  size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return col;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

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

// Answers yes to the instructions and to the printer question and reads the
// document page by page to its last (a page is shown when rows 1 to 22 hold
// its lines; atPause runs at each page's pause).
void readAndPrint(TmuxSession& s, const std::vector<std::string>& lines,
                  const std::function<void(size_t page)>& atPause) {
  ASSERT_TRUE(s.waitForRow(22, kOffer, kTitle)) << describeScreen(s);
  s.type("y");
  ASSERT_TRUE(s.waitForRow(22, kPrinterQuestion)) << describeScreen(s);
  s.type("y");
  auto pageShown = [&](size_t page) {
    auto screen = s.screen();
    for (size_t r = 0; r < 22; ++r)
      if (screen[r] != trimmed(lines[page * 22 + r])) return false;
    return true;
  };
  size_t pages = (lines.size() + 21) / 22;
  for (size_t page = 0; page + 1 < pages; ++page) {
    SCOPED_TRACE(page + 1);
    ASSERT_TRUE(s.waitUntil([&] { return pageShown(page); })) << describeScreen(s);
    ASSERT_TRUE(s.waitForRow(25, std::string(12, ' ') + kPause)) << describeScreen(s);
    atPause(page);
    s.sendKeys({"Space"});
  }
}

TEST(KaldronUserE2E, TitleInstructionsPrintedToAFilePageByPageThenTheGame) {
  TmuxSession s;
  std::string doc = shippedDocument();
  ASSERT_FALSE(doc.empty());
  std::vector<std::string> lines = linesOf(doc, "\r\n");
  ASSERT_GT(lines.size(), 44u);
  s.writeFile("VXINST.DOC", doc);
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.start("KALDRON", {}, {{"VX_PRINTER_FILE", "printed.txt"}});

  ASSERT_TRUE(s.waitForRow(22, kOffer, kTitle)) << describeScreen(s);
  EXPECT_EQ(columnOf(s.row(22), kOffer), 2);
  // The title picture behind the question.
  EXPECT_EQ(columnOf(s.row(6), "<+>"), 64) << describeScreen(s);
  EXPECT_EQ(columnOf(s.row(18), "O\u2591O"), 64) << describeScreen(s);
  EXPECT_NE(s.row(4).find("\u2588\u2588"), std::string::npos);
  EXPECT_EQ(columnOf(s.row(16), "v 0.1"), 40);
  s.type("x");
  s.sendKeys({"Enter"});

  auto printed = [&] {
    auto text = s.readFile("printed.txt");
    return text ? linesOf(*text, "\n") : std::vector<std::string>{};
  };
  ASSERT_NO_FATAL_FAILURE(readAndPrint(s, lines, [&](size_t page) {
    // The printer has the lines shown so far, and no more.
    EXPECT_EQ(printed(), std::vector<std::string>(lines.begin(), lines.begin() + (page + 1) * 22));
  }));

  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec) << describeScreen(s);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  ASSERT_TRUE(rec->chain);
  EXPECT_EQ(*rec->chain, std::string(68, '\0'));
  EXPECT_EQ(printed(), lines);
  EXPECT_EQ(s.waitForExit(), 0);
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

// Reads a document of 50 numbered lines with the printer asked for but not
// there, and says at which of the pauses (the two page pauses, and one
// after the document) the printer notice stood on row 24.
std::vector<int> noticesWithoutAPrinter(const std::map<std::string, std::string>& env) {
  const std::string notice = "The printer is not available; the document is not printed.";
  TmuxSession s;
  std::string doc;
  for (int i = 1; i <= 50; ++i) doc += "Line " + std::to_string(i) + "\r\n";
  s.writeFile("VXINST.DOC", doc);
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.start("KALDRON", {}, env);
  std::vector<int> told;
  EXPECT_TRUE(s.waitForRow(22, kOffer, kTitle)) << describeScreen(s);
  s.type("y");
  EXPECT_TRUE(s.waitForRow(22, kPrinterQuestion)) << describeScreen(s);
  s.type("y");
  for (int pause = 1; pause <= 3; ++pause) {
    std::string first = "Line " + std::to_string(22 * (pause - 1) + 1);
    bool paused = s.waitUntil([&] {
      return s.fileExists("VX.ARGS") ||
             (s.row(1) == first && s.row(25) == std::string(12, ' ') + kPause);
    });
    EXPECT_TRUE(paused) << describeScreen(s);
    if (s.fileExists("VX.ARGS")) break;
    if (s.row(24) == std::string(12, ' ') + notice) told.push_back(pause);
    s.sendKeys({"Space"});
  }
  EXPECT_TRUE(s.waitForStandIn()) << describeScreen(s);
  EXPECT_EQ(s.waitForExit(), 0);
  return told;
}

TEST(KaldronUserE2E, WithoutLpTheDocumentIsShownAndTheUserToldOnceAtTheFirstPause) {
  // KALDRON itself needs no PATH; without one, lp cannot be found.
  EXPECT_EQ(noticesWithoutAPrinter({{"PATH", "/nonexistent"}}), std::vector<int>{1});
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

TEST(KaldronUserE2E, F10DuringTheTitleEndsAtOnceAndRestoresTheTerminal) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.start("KALDRON");
  // The ship is on its way in.
  ASSERT_TRUE(s.waitUntil([&] { return s.screenText().find("<+>") != std::string::npos; }))
      << describeScreen(s);
  s.sendKeys({"F10"});
  EXPECT_EQ(s.waitForExit(2.0), 0) << describeScreen(s);
  EXPECT_NE(s.sttyAfterExit().find(" icanon"), std::string::npos);
  EXPECT_NE(s.sttyAfterExit().find(" echo"), std::string::npos);
  EXPECT_FALSE(s.fileExists("VX.ARGS"));
  EXPECT_FALSE(s.fileExists("VXCHAIN.TMP"));
}

}  // namespace
}  // namespace vx::e2e
