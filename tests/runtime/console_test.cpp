/*
 * Drives the console through a test runtime that scripts keys and mouse events in advance and runs
 * a virtual clock, then looks at the screen, the returned values or the files on disk. An after()
 * in the script delays what follows it, so elapsed() shows whether the console really waited.
 * Where the program is meant to end, runProgram reports how. File tests use bare names that
 * resolve inside the ScratchDir, so it must exist before a file is touched.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "runtime/testing/test_runtime.h"
#include "tests/support/scratch_dir.h"

namespace vx::rt {
namespace {

using testing::runProgram;
using testing::ScratchDir;
using testing::TestRuntime;

// Loops until a key arrives; a trapped F10 leaves it from inside pollKey, and nothing is returned.
std::string waitKey(Console& c) {
  for (;;) {
    std::string k = c.pollKey();
    if (!k.empty()) return k;
  }
}

TEST(Console, PrintsANumberWithItsBlanks) {
  TestRuntime t;
  t.console().printNumber(int32_t{7});
  t.console().printNumber(int32_t{-3});
  // A number takes a sign place, its digits and one blank, so 7 and -3 fill three cells each. The
  // seventh cell is untouched screen.
  EXPECT_EQ(t.row(1).substr(0, 7), " 7 -3  ");
}

TEST(Console, PollKeyGivesCharactersAndExtendedKeys) {
  TestRuntime t;
  t.type("a").extended(scan::kLeft);
  Console& c = t.console();
  EXPECT_EQ(c.pollKey(), "a");
  // An extended key is a zero character, then its code; without the length 2 the string would stop
  // at the zero.
  EXPECT_EQ(c.pollKey(), std::string("\0K", 2));
  EXPECT_EQ(c.pollKey(), "");
}

TEST(Console, EmptyPollsSleepInsteadOfSpinning) {
  TestRuntime t;
  t.after(1.0).type("x");
  Console& c = t.console();
  // Under 400 polls in at least one second means that an empty poll sleeps over 2.5 ms on average.
  int polls = 0;
  while (c.pollKey().empty()) ++polls;
  // A second of waiting takes a few hundred polls, not millions.
  EXPECT_LT(polls, 400);
  EXPECT_GE(t.elapsed(), 1.0);
}

TEST(Console, F10EndsTheProgramOnlyWhenTrapped) {
  TestRuntime t;
  // The first F10 is read as an ordinary key before the trap is set; the second meets the trap.
  t.f10().after(0.1).f10();
  Console& c = t.console();
  EXPECT_EQ(c.pollKey(), std::string("\0D", 2));
  c.trapF10(true);
  auto end = runProgram([&] { waitKey(c); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, ProgramExit::How::F10);
}

TEST(Console, F10EndsALongPrintOnlyStretch) {
  TestRuntime t;
  t.f10();
  Console& c = t.console();
  c.trapF10(true);
  auto end = runProgram([&] {
    // Nothing here polls for keys, so the end must come from the printing or pacing calls.
    // Otherwise the loop would run out after about 100 virtual seconds and leave end empty.
    for (int i = 0; i < 100000; ++i) {
      c.locate(1, 1);
      c.print("counting");
      c.limitLoopRate(1000);
    }
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, ProgramExit::How::F10);
}

TEST(Console, MouseEventsSetPointerAndButtons) {
  TestRuntime t;
  // The second event lies outside the 80 by 25 screen and is clamped to its corner.
  t.mouse(10, 5, 1).mouse(81, 30, 2);
  Console& c = t.console();
  EXPECT_EQ(c.pointerColumn(), 1);
  ASSERT_TRUE(c.nextMouseEvent());
  EXPECT_EQ(c.pointerColumn(), 10);
  EXPECT_EQ(c.pointerRow(), 5);
  EXPECT_TRUE(c.buttonDown(1));
  EXPECT_FALSE(c.buttonDown(2));
  ASSERT_TRUE(c.nextMouseEvent());
  EXPECT_EQ(c.pointerColumn(), 80);
  EXPECT_EQ(c.pointerRow(), 25);
  EXPECT_TRUE(c.buttonDown(2));
  EXPECT_FALSE(c.nextMouseEvent());
}

TEST(Console, ClockMovesInTicksAndReadsTheTimeOfDay) {
  TestRuntime t(3600.0 * 13 + 60 * 5 + 9.5);
  Console& c = t.console();
  EXPECT_EQ(c.clockText(), "13:05:09");
  double first = c.clockSeconds();
  // The start is 857392.9 ticks into the day, so a reading not brought to a whole tick fails here.
  EXPECT_NEAR(first * 18.2, std::round(first * 18.2), 1e-6);
  // Reading again and again within a tick waits for the next one.
  double later = first;
  for (int i = 0; i < 5 && later == first; ++i) later = c.clockSeconds();
  EXPECT_NEAR(later - first, 1 / 18.2, 1e-6);
}

TEST(Console, RandomFractionsLieInTheUnitIntervalAndFollowTheSeed) {
  TestRuntime a, b;
  a.console().seedRandom(42);
  b.console().seedRandom(42);
  for (int i = 0; i < 10000; ++i) {
    float r = a.console().randomFraction();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(r, b.console().randomFraction());
  }
}

TEST(Console, LoopRateLimiterPacesOnTheVirtualClock) {
  TestRuntime t;
  Console& c = t.console();
  // 241 calls have 240 gaps of 1/240 s between them, which makes one second.
  for (int i = 0; i < 241; ++i) c.limitLoopRate(240);
  EXPECT_NEAR(t.elapsed(), 1.0, 0.01);
}

TEST(Console, BinaryFilesReadZerosPastTheEndAndNeverShrink) {
  ScratchDir dir;
  dir.write("DATA.BIN", "abcdef");
  TestRuntime t;
  Console& c = t.console();
  c.openFile("DATA.BIN", 1, FileMode::Binary);
  EXPECT_EQ(c.readBytes(1, 4), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(c.readBytes(1, 4), (std::vector<uint8_t>{'e', 'f', 0, 0}));
  c.closeFile(1);
  c.openFile("DATA.BIN", 1, FileMode::Binary);
  // Reopening starts again at the first byte, and the two bytes written replace two; the other
  // four stay.
  c.writeBytes(1, {'X', 'Y'});
  c.closeFile(1);
  EXPECT_EQ(dir.read("DATA.BIN"), "XYcdef");
}

TEST(Console, BinaryOpenNeverEmptiesAFileItCannotRead) {
  ScratchDir dir;
  dir.write("LOCKED.DAT", "keep");
  // Writable but not readable: an open that fell back to creating the file anew would lose its
  // contents.
  std::filesystem::permissions("LOCKED.DAT", std::filesystem::perms::owner_write);
  TestRuntime t;
  Console& c = t.console();
  if (::geteuid() != 0) {
    EXPECT_THROW(c.openFile("LOCKED.DAT", 1, FileMode::Binary), RuntimeError);
  } else {
    c.openFile("LOCKED.DAT", 1, FileMode::Binary);  // root may read anything
    c.closeFile(1);
  }
  std::filesystem::permissions("LOCKED.DAT", std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.read("LOCKED.DAT"), "keep");
}

TEST(Console, TextFilesEndLinesInCarriageReturnLineFeed) {
  ScratchDir dir;
  TestRuntime t;
  Console& c = t.console();
  c.openFile("NOTES.TXT", 2, FileMode::Append);
  c.writeTextLine(2, "one");
  c.writeTextLine(2, "two");
  c.closeFile(2);
  EXPECT_EQ(dir.read("NOTES.TXT"), "one\r\ntwo\r\n");
  // A bare line feed ends a line too, and the last line needs no ending.
  dir.write("UNIX.TXT", "a\nb");
  c.openFile("UNIX.TXT", 1, FileMode::Input);
  EXPECT_EQ(c.readTextLine(1), "a");
  EXPECT_FALSE(c.endOfFile(1));
  EXPECT_EQ(c.readTextLine(1), "b");
  EXPECT_TRUE(c.endOfFile(1));
  EXPECT_THROW(c.readTextLine(1), RuntimeError);
}

TEST(Console, FileQueriesTellFilesFromDirectories) {
  ScratchDir dir;
  dir.write("A.TMP", "");
  std::filesystem::create_directory("SUB.TMP");
  TestRuntime t;
  Console& c = t.console();
  EXPECT_TRUE(c.fileExists("A.TMP"));
  EXPECT_FALSE(c.fileExists("SUB.TMP"));
  EXPECT_FALSE(c.fileExists("MISSING"));
  EXPECT_EQ(c.listFiles(""), std::vector<std::string>{"A.TMP"});
  EXPECT_THROW(c.openFile("MISSING", 1, FileMode::Input), RuntimeError);
  EXPECT_TRUE(c.deleteFile("A.TMP"));
  EXPECT_FALSE(c.deleteFile("A.TMP"));
  EXPECT_FALSE(c.deleteFile("SUB.TMP"));
}

TEST(Console, EndWithPromptWaitsForAKey) {
  TestRuntime t;
  // The key comes only after two seconds, so an end that did not wait would show in elapsed().
  t.after(2).type("q");
  auto end = runProgram([&] { t.console().endWithPrompt(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, ProgramExit::How::EndPrompt);
  EXPECT_NE(t.text().find("Press any key to continue"), std::string::npos);
  EXPECT_GE(t.elapsed(), 2.0);
}

TEST(Console, EnvironmentValuesAndRemoval) {
  TestRuntime t;
  ::setenv("VX_TEST_VALUE", "abc", 1);
  EXPECT_EQ(t.console().environment("VX_TEST_VALUE"), "abc");
  t.console().removeEnvironment("VX_TEST_VALUE");
  EXPECT_EQ(t.console().environment("VX_TEST_VALUE"), "");
}

}  // namespace
}  // namespace vx::rt
