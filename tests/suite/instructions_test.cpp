// The instructions viewer on the test runtime: its two questions, the paging
// of documents of every length, the printer echo, and what a missing
// document or a failing printer leave the user with.
#include "suite/instructions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"
#include "tests/support/file_permissions.h"
#include "tests/support/scratch_dir.h"

namespace vx {
namespace {

using testing::ScratchDir;
using testing::ScriptExhausted;
using testing::TestRuntime;

const std::string kOffer = "Do you want Instructions (y or n)?";
const std::string kPrinterQuestion = "Send output to printer (y or n)?";
// This text and the notice are compared with the screen character by character from column 13, so
// new wording in the viewer has to be matched here.
const std::string kPause = "Press any key or click left mouse button to continue.";
const std::string kNotice = "The printer is not available; the document is not printed.";

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

std::string asDocument(const std::vector<std::string>& lines) {
  std::string doc;
  for (const auto& l : lines) doc += l + "\r\n";
  return doc;
}

// Members are built in the order declared, and the shim, the standard helpers and the viewer take
// the runtime's console or each other, so t must stay above them. Tests that run a table of cases
// build a runtime of their own instead, for an empty screen, printer and tone list.
class Viewer : public ::testing::Test {
 protected:
  Viewer() { t.setIdleLimit(5); }

  void writeDoc(const std::vector<std::string>& lines) { dir.write("DOC.DOC", asDocument(lines)); }
  // Runs the viewer; true when it returned, false when it was left waiting
  // for input the script does not have.
  bool show() {
    // Only ScriptExhausted is turned into false; other exceptions reach the test framework and
    // fail the test. After false, the screen and printer stand as they were at the unanswered
    // prompt and can be examined.
    try {
      viewer.show("DOC.DOC");
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  std::string at(int r, int c, size_t n) const { return t.row(r).substr(c - 1, n); }
  // PAUSE beeps once each time.
  int pauses() const {
    int n = 0;
    // Pauses are recognised by their 900 Hz tone alone, so a tone of that pitch from elsewhere
    // would be counted too.
    for (const auto& tone : t.tones()) n += tone.hz == 900.0f;
    return n;
  }

  ScratchDir dir;
  TestRuntime t;
  MouseShim mouse{t.console()};
  Standard standard{t.console(), mouse};
  InstructionsViewer viewer{t.console(), standard};
};

TEST_F(Viewer, IgnoresEveryKeyButYesAndNoAtTheOffer) {
  t.console().locate(5, 1);
  t.console().print("the title picture");
  // A letter, a digit, a blank, Enter, Esc, an extended key and a NUL character, none of which may
  // answer the offer or appear on the screen.
  t.type("a1 ").enter().esc().extended(rt::scan::kUp).key(std::string(1, '\0'));
  EXPECT_FALSE(show());  // still waiting
  EXPECT_EQ(at(22, 2, kOffer.size()), kOffer);
  EXPECT_EQ(t.row(23), std::string(80, ' '));  // nothing echoed

  for (std::string no : {"n", "N"}) {
    SCOPED_TRACE(no);
    t.key(no);
    ASSERT_TRUE(show());
    EXPECT_EQ(viewer.A, no);
    // No printer question: the prompt row is blank and the picture stays.
    EXPECT_EQ(at(22, 2, 60), std::string(60, ' '));
    EXPECT_EQ(at(5, 1, 17), "the title picture");
    EXPECT_TRUE(t.scriptDone());
  }
}

TEST_F(Viewer, YesThenNoShowsTheDocumentWithoutPrinting) {
  writeDoc({"Alpha", "", "Gamma"});
  t.type("Y").type("?x").type("n");
  ASSERT_TRUE(show());
  EXPECT_EQ(viewer.A, "n");
  // The empty line keeps a row of its own, so the three lines fill rows 1 to 3 and leave the
  // cursor on row 4.
  EXPECT_EQ(t.text().substr(0, 13), "Alpha\n\nGamma\n");
  EXPECT_EQ(t.row(4), std::string(80, ' '));
  EXPECT_EQ(t.console().cursorRow(), 4);
  EXPECT_TRUE(t.printerLines().empty());
  EXPECT_EQ(t.printerJobsFinished(), 0);
}

TEST_F(Viewer, PagesOfTwentyTwoLinesWithAPauseOnlyBeforeAnotherLine) {
  struct Case {
    const char* name;
    int lines;
    int pauses;
    std::string firstRowAtEnd;
    int cursorRowAtEnd;
  };
  // A document that has lines pauses (lines - 1) / 22 times, rounded down: 44 lines give 43 / 22 =
  // 1, and 45 give 44 / 22 = 2. The cursor ends one row below the last page's text, so 45 lines
  // leave one line on the third page and the cursor on row 2.
  const std::vector<Case> cases = {
      {"empty", 0, 0, "", 1},
      {"one page", 22, 0, "Line 1", 23},
      {"one more line", 23, 1, "Line 23", 2},
      {"two full pages", 44, 1, "Line 23", 23},
      {"three pages", 45, 2, "Line 45", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime rt;
    MouseShim m(rt.console());
    Standard st(rt.console(), m);
    dir.write("DOC.DOC", asDocument(numberedLines(c.lines)));
    rt.type("yy");
    for (int i = 0; i < c.pauses; ++i) rt.key("x");
    InstructionsViewer(rt.console(), st).show("DOC.DOC");
    EXPECT_TRUE(rt.scriptDone());
    int beeps = 0;
    for (const auto& tone : rt.tones()) beeps += tone.hz == 900.0f;
    EXPECT_EQ(beeps, c.pauses);
    std::string first = rt.row(1);
    while (!first.empty() && first.back() == ' ') first.pop_back();
    EXPECT_EQ(first, c.firstRowAtEnd);
    EXPECT_EQ(rt.console().cursorRow(), c.cursorRowAtEnd);
    // The printer gets the lines as one run with nothing added at page breaks, in one job; an
    // empty document still finishes a job of no lines.
    EXPECT_EQ(rt.printerLines(), numberedLines(c.lines));
    EXPECT_EQ(rt.printerJobsFinished(), 1);
    // The last page is never paused.
    EXPECT_EQ(rt.row(25), std::string(80, ' '));
  }
}

TEST_F(Viewer, WhileAPauseWaitsThePrinterHasExactlyTheLinesShown) {
  writeDoc(numberedLines(30));
  t.type("yy");
  EXPECT_FALSE(show());  // waiting at the first page's pause
  EXPECT_EQ(at(25, 13, kPause.size()), kPause);
  // The echo keeps step with the screen: of the 30 lines, the 8 after the pause have not been
  // sent, and the job does not count as finished.
  EXPECT_EQ(t.printerLines(), numberedLines(22));
  EXPECT_EQ(at(22, 1, 7), "Line 22");
  EXPECT_EQ(t.printerJobsFinished(), 0);
}

TEST_F(Viewer, WideLinesTakeMoreRowsAndCanCarryThePagePastItsPause) {
  const std::string wide(100, 'W');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int pauses;
  };
  // 20 short lines and a wide one end exactly on row 22: that page pauses.
  std::vector<std::string> endsOnPage = numberedLines(20);
  endsOnPage.push_back(wide);
  endsOnPage.push_back("after");
  // 21 short lines and a wide one carry the cursor past row 23: no pause,
  // and the rest of the document scrolls by.
  std::vector<std::string> carriesPast = numberedLines(21);
  carriesPast.push_back(wide);
  for (const auto& l : numberedLines(5)) carriesPast.push_back("tail " + l);
  const std::vector<Case> cases = {{"ends on the page", endsOnPage, 1},
                                   {"carries past the page", carriesPast, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime rt;
    MouseShim m(rt.console());
    Standard st(rt.console(), m);
    dir.write("DOC.DOC", asDocument(c.lines));
    // The x is for the pause of the first case; the second has no pause to read it, so
    // scriptDone() is not checked here.
    rt.type("yn").key("x");
    InstructionsViewer(rt.console(), st).show("DOC.DOC");
    int beeps = 0;
    for (const auto& tone : rt.tones()) beeps += tone.hz == 900.0f;
    EXPECT_EQ(beeps, c.pauses);
    if (c.pauses == 1) {
      EXPECT_EQ(rt.row(1).substr(0, 5), "after");
    } else {
      // Four lines scrolled off the top; the last line stands on row 24.
      EXPECT_EQ(rt.row(1).substr(0, 6), "Line 5");
      EXPECT_EQ(rt.row(24).substr(0, 11), "tail Line 5");
      EXPECT_EQ(rt.console().cursorRow(), 25);
    }
  }
}

TEST_F(Viewer, AMissingOrUnreadableDocumentIsToldAndTheProgramGoesOn) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string message;
  };
  // The FIFO has no writer, so an ordinary blocking open for reading would hang; the viewer has to
  // report it instead.
  const std::vector<Case> cases = {
      {"missing", [] {}, "Cannot open DOC.DOC (File not found)."},
      {"a dangling link", [] { fs::create_symlink("GONE.DOC", "DOC.DOC"); },
       "Cannot open DOC.DOC (File not found)."},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("DOC.DOC", 0600), 0); },
       "Cannot open DOC.DOC (Path/File access error)."},
      {"a folder", [] { fs::create_directory("DOC.DOC"); },
       "Cannot open DOC.DOC (Path/File access error)."},
      {"an unreadable file",
       [] {
         std::ofstream("DOC.DOC") << "Line 1\r\n";
         fs::permissions("DOC.DOC", fs::perms::owner_write);
       },
       "Cannot open DOC.DOC (Path/File access error)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir own;
    c.make();
    // Taken without following links and compared at the end, so that a document replaced, removed
    // or newly created by the viewer shows, the dangling link included.
    const auto kind = fs::symlink_status("DOC.DOC").type();
    // The superuser can read a file whatever its mode, so without this the unreadable case would
    // open normally in a run as root.
    testing::HonourFilePermissions asAUser;
    TestRuntime rt;
    rt.setIdleLimit(5);
    MouseShim m(rt.console());
    Standard st(rt.console(), m);
    InstructionsViewer v(rt.console(), st);
    rt.console().locate(5, 1);
    rt.console().print("the title picture");
    // Both answers are used up before the pause. If the viewer skipped the printer question, the
    // second y would answer the pause and show() would return instead of throwing.
    rt.type("yy");
    EXPECT_THROW(v.show("DOC.DOC"), ScriptExhausted);  // at the pause
    EXPECT_EQ(rt.row(22).substr(1, c.message.size()), c.message);
    EXPECT_EQ(rt.row(25).substr(12, kPause.size()), kPause);
    EXPECT_EQ(rt.row(5).substr(0, 17), "the title picture");
    EXPECT_EQ(fs::symlink_status("DOC.DOC").type(), kind);
  }
}

TEST_F(Viewer, AfterAMissingDocumentThePromptRowIsBlankAndThePictureStays) {
  t.console().locate(5, 1);
  t.console().print("the title picture");
  t.type("yy").key("x");
  ASSERT_TRUE(show());
  EXPECT_EQ(at(22, 2, 60), std::string(60, ' '));
  EXPECT_EQ(at(5, 1, 17), "the title picture");
  EXPECT_EQ(pauses(), 1);
  EXPECT_TRUE(t.printerLines().empty());
}

TEST_F(Viewer, AFailingPrinterIsToldOnceBesideAPausePrompt) {
  struct Case {
    const char* name;
    int lines;
    bool takesLines;  // else the lines are taken but the job fails at its end
    int pauses;       // the page pauses, and one for the notice when none follows
    int noticeRow;
  };
  // A refusal is told at the first pause that comes: at the end for 3 lines, at the page break for
  // 30. A job that fails at its end is known only after the last line, so 30 lines pause once for
  // the page and once more for the notice.
  const std::vector<Case> cases = {
      {"refused at the first line, short document", 3, true, 1, 24},
      {"refused at the first line, two pages", 30, true, 1, 24},
      {"job fails at its end", 3, false, 1, 24},
      {"job fails at the end of two pages", 30, false, 2, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime rt;
    rt.setIdleLimit(5);
    // True makes the printer refuse lines from the start; false lets it take them and fail when
    // the job ends.
    if (c.takesLines)
      rt.setPrinterWorks(false);
    else
      rt.setPrinterJobsPrint(false);
    MouseShim m(rt.console());
    Standard st(rt.console(), m);
    dir.write("DOC.DOC", asDocument(numberedLines(c.lines)));
    rt.type("yy");
    // One key fewer than the pauses, so the last one goes unanswered and the screen can be read
    // while it waits.
    for (int i = 1; i < c.pauses; ++i) rt.key("x");
    InstructionsViewer v(rt.console(), st);
    // The last pause waits with the notice on the screen.
    EXPECT_THROW(v.show("DOC.DOC"), ScriptExhausted);
    EXPECT_EQ(rt.row(c.noticeRow).substr(12, kNotice.size()), kNotice);
    EXPECT_EQ(rt.row(25).substr(12, kPause.size()), kPause);
    int beeps = 0;
    for (const auto& tone : rt.tones()) beeps += tone.hz == 900.0f;
    EXPECT_EQ(beeps, c.pauses);
  }
}

TEST_F(Viewer, APrinterNoticeAtAPageDoesNotComeBackAtTheEnd) {
  t.setPrinterWorks(false);
  writeDoc(numberedLines(30));
  // One key only: a second notice at the end would bring another pause, and show() would return
  // false.
  t.type("yy").key("x");
  ASSERT_TRUE(show());
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(t.row(1).substr(0, 7), "Line 23");
  EXPECT_EQ(t.row(24), std::string(80, ' '));
  EXPECT_TRUE(t.printerLines().empty());
}

TEST_F(Viewer, APrinterNoticeAfterAScrollingDocumentKeepsTheBottomRowForThePause) {
  t.setPrinterWorks(false);
  // The 21 short lines, two wide rows and two tails make 25 rows, which leaves tail 2 on row 24
  // and the cursor on row 25. The notice needs row 24, so the text has to move up once more,
  // putting tail 2 on row 23 rather than under the notice.
  std::vector<std::string> lines = numberedLines(21);
  lines.push_back(std::string(100, 'W'));
  lines.push_back("tail 1");
  lines.push_back("tail 2");
  writeDoc(lines);
  t.type("yy");
  EXPECT_FALSE(show());
  EXPECT_EQ(at(23, 1, 6), "tail 2");
  EXPECT_EQ(at(24, 13, kNotice.size()), kNotice);
  EXPECT_EQ(at(25, 13, kPause.size()), kPause);
}

}  // namespace
}  // namespace vx
