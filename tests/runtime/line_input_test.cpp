/*
 * Drives the console's line readers for whole numbers, reals and text, and the rule that decides
 * which entries a number may pass through. The rule is checked alone from a table, while the
 * readers run on a test runtime whose keys are queued before the read begins. Results are judged
 * by the value returned and, in places, by what the screen row shows afterwards.
 */
#include "runtime/line_input.h"

#include <gtest/gtest.h>

#include "runtime/console.h"
#include "runtime/testing/test_runtime.h"

namespace vx::rt {
namespace {

using testing::TestRuntime;

// An empty entry and a lone "-" are accepted since typing "-32768" key by key passes through both.
TEST(LineInput, EntriesANumberMayBecome) {
  struct Case {
    const char* entry;
    LineKind kind;
    bool ok;
  } cases[] = {
      {"", LineKind::Int16, true},        {"-", LineKind::Int16, true},
      {"32767", LineKind::Int16, true},   {"32768", LineKind::Int16, false},
      {"-32768", LineKind::Int16, true},  {"-32769", LineKind::Int16, false},
      {"1.5", LineKind::Int16, false},    {"1a", LineKind::Int16, false},
      {"--1", LineKind::Int16, false},    {" 1", LineKind::Int16, false},
      {"2.5", LineKind::Real, true},      {"-.5", LineKind::Real, true},
      {"1.2.3", LineKind::Real, false},   {"1e5", LineKind::Real, false},
      {"anything", LineKind::Text, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(acceptableEntry(c.entry, c.kind), c.ok);
  }
}

TEST(LineInput, IntegerLineRefusesKeysThatWouldSpoilTheNumber) {
  TestRuntime t;
  t.type("1x2.3").key("\b").type("40000").enter();
  Console& c = t.console();
  c.locate(5, 3);
  int16_t v = c.readInt16("How many");
  // "1", "x" refused, "2", "." refused, "3", Backspace takes the 3, then
  // "4" gives 124, "0" 1240, "0" 12400, the next "0" would pass 32767.
  EXPECT_EQ(v, 12400);
  // The prompt starts in column 3, hence two leading blanks; the blanks after 12400 show that
  // nothing refused was echoed there.
  EXPECT_EQ(t.row(5).substr(0, 20), "  How many? 12400   ");
  EXPECT_EQ(c.cursorRow(), 6);
  EXPECT_EQ(c.cursorColumn(), 1);
}

TEST(LineInput, EmptyLinesGiveZeroAndEmptyText) {
  TestRuntime t;
  t.enter().enter().enter();
  Console& c = t.console();
  EXPECT_EQ(c.readInt16("A"), 0);
  EXPECT_EQ(c.readReal("B"), 0.0f);
  EXPECT_EQ(c.readLine("C"), "");
}

TEST(LineInput, RealLineAndTextLine) {
  TestRuntime t;
  t.type("-4.25").enter().type("Ann Smith").key("\b").enter();
  Console& c = t.console();
  EXPECT_EQ(c.readReal("Sector"), -4.25f);
  EXPECT_EQ(c.readLine("Name"), "Ann Smit");
  // The blank at the end is where the erased "h" stood. The real line took row 1, so this one is
  // on row 2.
  EXPECT_EQ(t.row(2).substr(0, 15), "Name? Ann Smit ");
}

}  // namespace
}  // namespace vx::rt
