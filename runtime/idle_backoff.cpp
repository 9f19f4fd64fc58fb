#include "runtime/idle_backoff.h"

#include <algorithm>
#include <cmath>

namespace vx::rt {

namespace {

constexpr double kDay = 86400;
// A little past the end of a value, so that the clock's rounding can never
// leave the loop short of it.
constexpr double kPast = 1e-6;
// How far a clock reading may stray below the start of its own value.
constexpr double kRounding = 1e-9;

// Seconds from one time of day to another, the short way round midnight.
double daySpan(double from, double to) {
  double d = std::fmod(to - from, kDay);
  if (d > kDay / 2) d -= kDay;
  if (d <= -kDay / 2) d += kDay;
  return d;
}

}  // namespace

void IdleBackoff::noteClockRead(Clock c, double from, double until) {
  clocks_[static_cast<size_t>(c)] = ClockRead{true, from, until, 0};
}

void IdleBackoff::noteScreen(const ScreenModel& screen) {
  if (screen.version() == screenVersion_) return;
  screenVersion_ = screen.version();
  if (seen_.takeUp(screen).seen) active_ = true;
}

double IdleBackoff::pacingPoint(double timeOfDay, double wait) {
  quiet_ = active_ ? 0 : quiet_ + 1;
  active_ = false;
  double limit = kCeiling;
  bool runOut = false;
  for (ClockRead& c : clocks_) {
    if (!c.watched) continue;
    const double into = daySpan(c.from, timeOfDay);
    const double length = daySpan(c.from, c.until);
    if (into < -kRounding || into >= length) {
      // The value read has run out and the loop has not read the new one
      // yet: it may be about to. A loop that does not, soon, no longer
      // watches that clock.
      if (++c.staleChecks > kQuietPoints)
        c.watched = false;
      else
        runOut = true;
      continue;
    }
    limit = std::min(limit, length - std::max(into, 0.0) + kPast);
  }
  if (runOut || quiet_ < kQuietPoints || !(wait > 0)) return wait;
  return std::max(wait, limit);
}

}  // namespace vx::rt
