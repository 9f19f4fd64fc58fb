// When a polling loop may sleep longer than its pacing asks.
//
// The programs wait for the user in loops that poll keys and the mouse, paced
// to a few hundred passes a second. A pass that finds nothing new changes
// nothing the program can see, so once several pacing points in a row have
// found nothing, the pacing wait may last until input arrives (the terminal
// ends such a wait early) or until the next moment something the program
// looks at can change: the end of the clock tick or second it last read.
// Whatever the loop sees, it then sees at the same moment as without the
// longer wait; only the passes that would have found nothing are left out.
//
// Something new is: input, a key or mouse event taken, a visible change on
// the screen, a tone queued, a file touched, a line printed, a reading of
// the clock finer than its tick. Reading the clock by its tick or its second
// is not new in itself: it bounds the wait by the end of the value read.
// Once that value has run out, the loop keeps its pace until it reads the
// clock again; a clock it no longer reads stops bounding its waits after a
// few pacing points. A wait never becomes shorter than its pacing, and a
// pacing point that is not due to wait never waits.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/screen.h"
#include "runtime/screen_snapshot.h"

namespace vx::rt {

class IdleBackoff {
 public:
  // Pacing points in a row that must find nothing before a wait stretches.
  static constexpr int kQuietPoints = 4;
  // The longest stretched wait, for whatever might change unseen.
  static constexpr double kCeiling = 1.0;

  // The clocks a program reads, each by the value it reads: the tick of
  // 1/18.2 second and the whole second.
  enum class Clock { Tick, Second };

  // Something the program could see came, went or changed.
  void noteActivity() { active_ = true; }
  // The program read a clock whose value holds from the time of day `from`
  // to `until` (seconds since midnight; `until` may lie past midnight).
  void noteClockRead(Clock c, double from, double until);
  // Takes note of the screen as it is now; a visible change (a cell, or the
  // cursor while it is shown) counts as activity.
  void noteScreen(const ScreenModel& screen);

  // A pacing point of a polling loop at the time of day `timeOfDay`, whose
  // pacing asks it to wait `wait` seconds (0 when no wait is due). Returns
  // how long it may wait for input instead: `wait` itself, or, once the loop
  // has gone quiet and a wait is due, longer.
  double pacingPoint(double timeOfDay, double wait);

  int quietPoints() const { return quiet_; }

 private:
  struct ClockRead {
    bool watched = false;
    double from = 0, until = 0;
    int staleChecks = 0;
  };

  bool active_ = true;
  int quiet_ = 0;
  std::array<ClockRead, 2> clocks_{};
  uint64_t screenVersion_ = ~0ull;
  ScreenSnapshot seen_;
};

}  // namespace vx::rt
