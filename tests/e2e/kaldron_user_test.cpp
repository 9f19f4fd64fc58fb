// KALDRON used as a user would in a real terminal: the title, both
// questions, the instructions page by page with the printer echo, and the
// hand-over to the game; the instructions where lp cannot be found; and F10
// during the title. Printing through the print scheduler is in
// printer/kaldron_printing_test.cpp.
#include "tests/e2e/kaldron_user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// The 1-based column at which a text stands in a row of UTF-8 text; 0 when
// it is not there.
int columnOf(const std::string& row, const std::string& text) {
  size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return col;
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

TEST(KaldronUserE2E, WithoutLpTheDocumentIsShownAndTheUserToldOnceAtTheFirstPause) {
  // KALDRON itself needs no PATH; without one, lp cannot be found.
  EXPECT_EQ(noticesWithoutAPrinter({{"PATH", "/nonexistent"}}), std::vector<int>{1});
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
