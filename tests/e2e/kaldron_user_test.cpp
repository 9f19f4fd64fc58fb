// KALDRON used as a user would in a real terminal: the title, both
// questions, the instructions page by page with the printer echo, and the
// hand-over to the game; and F10 during the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/e2e/tmux_session.h"

namespace vx::e2e {
namespace {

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

TEST(KaldronUserE2E, TitleInstructionsPrintedPageByPageThenTheGame) {
  TmuxSession s;
  std::string doc = shippedDocument();
  ASSERT_FALSE(doc.empty());
  std::vector<std::string> lines = linesOf(doc, "\r\n");
  ASSERT_GT(lines.size(), 44u);
  s.writeFile("VXINST.DOC", doc);
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  s.start("KALDRON", {}, {{"VX_PRINTER_FILE", "printed.txt"}});

  ASSERT_TRUE(s.waitForRow(22, " " + kOffer, kTitle)) << describeScreen(s);
  // The title picture behind the question.
  EXPECT_EQ(columnOf(s.row(6), "<+>"), 64) << describeScreen(s);
  EXPECT_EQ(columnOf(s.row(18), "O\u2591O"), 64) << describeScreen(s);
  EXPECT_NE(s.row(4).find("\u2588\u2588"), std::string::npos);
  EXPECT_EQ(columnOf(s.row(16), "v 0.1"), 40);

  s.type("x");
  s.sendKeys({"Enter"});
  s.type("y");
  ASSERT_TRUE(s.waitForRow(22, " " + kPrinterQuestion)) << describeScreen(s);
  s.type("y");

  auto printed = [&] {
    auto text = s.readFile("printed.txt");
    return text ? linesOf(*text, "\n") : std::vector<std::string>{};
  };
  // A page is shown when rows 1 to 22 hold its lines.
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
    // The printer has the lines shown so far, and no more.
    EXPECT_EQ(printed(), std::vector<std::string>(lines.begin(), lines.begin() + (page + 1) * 22));
    s.sendKeys({"Space"});
  }

  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec) << describeScreen(s);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  ASSERT_TRUE(rec->chain);
  EXPECT_EQ(*rec->chain, std::string(68, '\0'));
  EXPECT_EQ(printed(), lines);
  EXPECT_EQ(s.waitForExit(), 0);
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
  EXPECT_TRUE(s.waitForRow(22, " " + kOffer, kTitle)) << describeScreen(s);
  s.type("y");
  EXPECT_TRUE(s.waitForRow(22, " " + kPrinterQuestion)) << describeScreen(s);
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

TEST(KaldronUserE2E, WithoutSuchAPrinterTheDocumentIsShownAndTheUserToldOnce) {
  std::vector<int> told = noticesWithoutAPrinter({{"PRINTER", "vx-no-such-printer"}});
  EXPECT_EQ(told.size(), 1u);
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
