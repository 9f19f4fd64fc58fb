// Mouse input while a program is not reading the mouse: a flood of motion
// costs no memory, and a report whose bytes come apart is still no keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// The first figure after "name:" in one of the program's /proc files
// (kilobytes for VmRSS, a count for voluntary_ctxt_switches, bytes for
// rchar); -1 when it cannot be read.
long procFigure(int pid, const std::string& file, const std::string& name) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream rest(line.substr(name.size() + 1));
    long v = -1;
    rest >> v;
    return v;
  }
  return -1;
}

// The creator waiting in its stardate field, with the field's text.
std::string reachStardateField(TmuxSession& s, const std::map<std::string, std::string>& env) {
  s.addProgram("VXCREATE");
  s.start("VXCREATE", {}, env);
  EXPECT_TRUE(s.waitForText("Do you want Instructions (y or n)?")) << describeScreen(s);
  s.type("n");
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return s.row(10).rfind(" Stardate: ", 0) == 0 && c.row == 10 && c.col == 12 && c.visible;
  })) << describeScreen(s);
  return s.row(10);
}

// Motion reports with no button held, the pointer going over the screen.
std::string motionReports(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += "\x1b[<35;" + std::to_string(1 + i % 80) + ";" + std::to_string(1 + i / 80 % 25) + "M";
  return bytes;
}

// Sends bytes and waits until the program has read them all: it reads
// nothing else while it waits in a field.
bool sendAndWaitRead(TmuxSession& s, const std::string& bytes, bool paste, double timeout) {
  const int pid = s.programPid();
  const long before = procFigure(pid, "io", "rchar");
  paste ? s.pasteBytes(bytes) : s.sendBytes(bytes);
  return TmuxSession::waitUntil(
      [&] { return procFigure(pid, "io", "rchar") >= before + static_cast<long>(bytes.size()); },
      timeout);
}

// The creator sits in its stardate field, which polls the keys and never the
// mouse, while 160,000 motion reports arrive. What it keeps of them must not
// grow with their number: the bound, 512 kB, is under 4 bytes a report,
// where holding even one 8-byte token a report would take 1.25 MB.
TEST(MouseInputE2E, AFloodOfMotionAtAFieldLeavesMemoryFlat) {
  TmuxSession s;
  const std::string field = reachStardateField(s, {});
  const int pid = s.programPid();
  ASSERT_NE(pid, 0);
  // A first few reports, so that every path of reading them has run once.
  ASSERT_TRUE(sendAndWaitRead(s, motionReports(2000), true, 20)) << describeScreen(s);
  const long rss0 = procFigure(pid, "status", "VmRSS");
  const long peak0 = procFigure(pid, "status", "VmHWM");
  ASSERT_GT(rss0, 0);

  ASSERT_TRUE(sendAndWaitRead(s, motionReports(160000), true, 45)) << describeScreen(s);
  const long rss1 = procFigure(pid, "status", "VmRSS");
  const long peak1 = procFigure(pid, "status", "VmHWM");
  std::cout << "[ figure ] 160,000 motion reports at a field: VmRSS " << rss0 << " kB -> " << rss1
            << " kB, VmHWM " << peak0 << " kB -> " << peak1 << " kB\n";
  EXPECT_LT(rss1 - rss0, 512);
  EXPECT_LT(peak1 - peak0, 512);

  // Nothing of the flood was typed: the field is as it was, and takes keys.
  EXPECT_EQ(s.row(10), field);
  s.type("1234");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitForText("Galaxy Size (10-70)?")) << describeScreen(s);
  EXPECT_EQ(s.row(10), " Stardate: 1234");
  EXPECT_EQ(s.row(12), " Galaxy Size (10-70)?");
}

// A motion report whose rest comes long after its start, in both forms the
// terminal library hands it over: as characters (tmux's terminal type) or
// after the library's own mouse key (xterm's, whose mouse key is "ESC [ <").
TEST(MouseInputE2E, AReportArrivingSplitAtAFieldTypesNothing) {
  for (const std::string term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxSession s;
    const std::string field = reachStardateField(s, {{"TERM", term}});
    const int pid = s.programPid();
    ASSERT_NE(pid, 0);

    ASSERT_TRUE(sendAndWaitRead(s, "\x1b[<35;10", false, 10)) << describeScreen(s);
    // The start is read. The field polls the keys a few times a few
    // milliseconds apart and then, finding nothing new, sleeps until input
    // comes or a second has passed: once it has slept 6 times more, a good
    // deal more than the tenth of a second after which a report cut short
    // used to be given up as keys has passed.
    const long sleeps = procFigure(pid, "status", "voluntary_ctxt_switches");
    ASSERT_TRUE(TmuxSession::waitUntil(
        [&] { return procFigure(pid, "status", "voluntary_ctxt_switches") >= sleeps + 6; }));
    EXPECT_EQ(s.row(10), field);
    s.sendBytes(";5M");

    s.type("1234");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Galaxy Size (10-70)?")) << describeScreen(s);
    EXPECT_EQ(s.row(10), " Stardate: 1234");
    EXPECT_EQ(s.row(12), " Galaxy Size (10-70)?");
    s.sendKeys({"F10"});
    s.waitForExit();
  }
}

// A report whose ESC came alone, its rest more than the escape delay later:
// the Esc is the key (it ends the stardate field), and the rest, in both
// report forms, is dropped rather than typed into the next prompt.
TEST(MouseInputE2E, AReportWhoseEscCameAloneIsTheEscKeyAndTypesNothing) {
  // A left press at 5,5 in the SGR form, and at column 16, row 21 in the
  // X10 form, whose bytes for the cell are digits.
  for (const std::string rest : {"[<0;5;5M", "[M 05"}) {
    SCOPED_TRACE(rest);
    TmuxSession s;
    reachStardateField(s, {});
    s.sendBytes("\x1b");
    ASSERT_TRUE(s.waitForText("Galaxy Size (10-70)?")) << describeScreen(s);
    s.sendBytes(rest);
    s.type("20");
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitForText("Number of Fleets (1-250)?")) << describeScreen(s);
    EXPECT_EQ(s.row(12), " Galaxy Size (10-70)? 20") << describeScreen(s);
    s.sendKeys({"F10"});
    s.waitForExit();
  }
}

}  // namespace
}  // namespace vx::e2e
