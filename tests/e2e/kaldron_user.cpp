/*
 * Drives KALDRON through its instructions the way a user would, in a tmux pane, and supplies the
 * document text that its pages are compared with. Both drivers answer the offer and the printer
 * question with "y", then go from pause to pause with Space.
 */
#include "tests/e2e/kaldron_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vx::e2e {
namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string shippedDocument() {
  auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" /
              "VXINST.DOC";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Text after the last end mark is dropped: "a\r\nb" split at "\r\n" gives only "a". The mark must
// not be empty, or the search would never move on.
std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t e; (e = text.find(end, start)) != std::string::npos; start = e + end.size())
    lines.push_back(text.substr(start, e - start));
  return lines;
}

// A failed ASSERT returns from this function only, so the caller goes on unless it checks for the
// failure.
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
  // Rounded up: 50 lines make (50 + 21) / 22 = 3 pages. The loop leaves out the last one, which
  // may be short, so pageShown never indexes past the end of lines.
  size_t pages = (lines.size() + 21) / 22;
  for (size_t page = 0; page + 1 < pages; ++page) {
    SCOPED_TRACE(page + 1);
    ASSERT_TRUE(s.waitUntil([&] { return pageShown(page); })) << describeScreen(s);
    ASSERT_TRUE(s.waitForRow(25, std::string(12, ' ') + kPause)) << describeScreen(s);
    atPause(page);
    s.sendKeys({"Space"});
  }
}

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

}  // namespace vx::e2e
