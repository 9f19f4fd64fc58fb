// The rule that lets a quiet polling loop sleep: what stretches a pacing
// wait, what keeps it as it is, and how far it may stretch.
#include "runtime/idle_backoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx::rt {
namespace {

constexpr double kWait = 0.004;  // an empty key poll's pacing
constexpr double kNoon = 12 * 3600.0;

// Passes pacing points until the wait stretches; the points it took (at most
// ten) and the stretched wait.
struct Settled {
  int points;
  double wait;
};
Settled settle(IdleBackoff& b, double tod, double wait = kWait) {
  for (int i = 1; i <= 10; ++i) {
    double w = b.pacingPoint(tod, wait);
    if (w != wait) return {i, w};
  }
  return {11, wait};
}

TEST(IdleBackoff, AQuietLoopSleepsUpToASecondAfterAFewPointsAndAnythingNewWakesItsPace) {
  IdleBackoff b;
  // The first point follows the start, which counts as something new; the
  // fourth quiet point after it may wait a second.
  Settled s = settle(b, kNoon);
  EXPECT_EQ(s.points, 5);
  EXPECT_DOUBLE_EQ(s.wait, 1.0);
  // Once quiet, it stays so.
  EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon, kWait), 1.0);

  // Something new puts the loop back to its pace for four more points.
  b.noteActivity();
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon, kWait), kWait) << i;
  EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon, kWait), 1.0);
}

TEST(IdleBackoff, APointThatIsNotDueToWaitNeverWaits) {
  IdleBackoff b;
  settle(b, kNoon);
  EXPECT_EQ(b.pacingPoint(kNoon, 0), 0);
  // A wait longer than the stretch is kept.
  EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon, 2.5), 2.5);
}

TEST(IdleBackoff, AClockTheLoopReadsEndsTheWaitWhenTheValueReadRunsOut) {
  struct Case {
    std::string name;
    bool tick, second;
    double readAt, now, wait;
  };
  // Noon + 0.26 s lies in the tick from noon + 4/18.2 s to noon + 5/18.2 s.
  const std::vector<Case> cases = {
      {"ticks: the end of the tick read", true, false, kNoon + 0.26, kNoon + 0.26, 5 / 18.2 - 0.26},
      {"later in the same tick", true, false, kNoon + 0.22, kNoon + 0.26, 5 / 18.2 - 0.26},
      {"seconds: the next second", false, true, kNoon + 0.25, kNoon + 0.75, 0.25},
      {"both: the sooner", true, true, kNoon + 0.26, kNoon + 0.26, 5 / 18.2 - 0.26},
      {"the second read before midnight", false, true, 86399.5, 86399.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleBackoff b;
    if (c.tick) {
      const double t = std::floor(c.readAt * 18.2);
      b.noteClockRead(IdleBackoff::Clock::Tick, t / 18.2, (t + 1) / 18.2);
    }
    if (c.second) {
      const double s = std::floor(c.readAt);
      b.noteClockRead(IdleBackoff::Clock::Second, s, s + 1);
    }
    Settled s = settle(b, c.now);
    EXPECT_EQ(s.points, 5);
    // Just past the end, so that the clock shows the next value then.
    EXPECT_GT(s.wait, c.wait);
    EXPECT_LT(s.wait, c.wait + 1e-5);
  }
}

TEST(IdleBackoff, AValueThatHasRunOutHoldsThePaceUntilTheLoopReadsAgainOrStopsReading) {
  struct Case {
    std::string name;
    double from, until, now;
  };
  const std::vector<Case> cases = {
      {"past its end", kNoon, kNoon + 1, kNoon + 1.0},
      {"midnight between", 86399, 86400, 0.01},
      {"the clock set back", kNoon, kNoon + 1, kNoon - 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleBackoff b;
    b.noteClockRead(IdleBackoff::Clock::Second, c.from, c.until);
    // Quiet while the value holds: the wait lasts until it runs out.
    EXPECT_NEAR(settle(b, c.from + 0.5).wait, 0.5, 1e-5);
    // Then the loop may be about to read the new value: no stretch for four
    // points. A loop that has not read it by then no longer watches that
    // clock, and sleeps.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(b.pacingPoint(c.now, kWait), kWait) << i;
    EXPECT_DOUBLE_EQ(b.pacingPoint(c.now, kWait), 1.0);
    // Read again, the new value bounds the wait once more.
    const double sec = std::floor(c.now);
    b.noteClockRead(IdleBackoff::Clock::Second, sec, sec + 1);
    EXPECT_NEAR(b.pacingPoint(c.now, kWait), sec + 1 - c.now, 1e-5);
  }
  // Read again within the four points, the loop keeps watching.
  IdleBackoff b;
  b.noteClockRead(IdleBackoff::Clock::Second, kNoon, kNoon + 1);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon + 1, kWait), kWait);
  b.noteClockRead(IdleBackoff::Clock::Second, kNoon + 1, kNoon + 2);
  EXPECT_NEAR(settle(b, kNoon + 1.5).wait, 0.5, 1e-5);
}

TEST(IdleBackoff, OnlyAVisibleChangeOnTheScreenIsNew) {
  struct Case {
    std::string name;
    void (*change)(ScreenModel&);
    bool visible;
  };
  const std::vector<Case> cases = {
      {"the same text again", [](ScreenModel& s) { s.locate(1, 1), s.print("12:00:00"); }, false},
      {"other text", [](ScreenModel& s) { s.locate(1, 1), s.print("12:00:01"); }, true},
      {"a colour", [](ScreenModel& s) { s.setColours(14, 0), s.locate(1, 1), s.print("1"); }, true},
      {"a hidden cursor moved", [](ScreenModel& s) { s.locate(10, 10); }, false},
      {"the cursor shown", [](ScreenModel& s) { s.setCursorVisible(true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    screen.print("12:00:00");
    IdleBackoff b;
    b.noteScreen(screen);
    settle(b, kNoon);
    c.change(screen);
    b.noteScreen(screen);
    EXPECT_EQ(b.pacingPoint(kNoon, kWait) == kWait, c.visible);
  }
  // A shown cursor that moves is new.
  ScreenModel screen;
  screen.setCursorVisible(true);
  IdleBackoff b;
  b.noteScreen(screen);
  settle(b, kNoon);
  screen.locate(5, 5);
  b.noteScreen(screen);
  EXPECT_DOUBLE_EQ(b.pacingPoint(kNoon, kWait), kWait);
}

}  // namespace
}  // namespace vx::rt
