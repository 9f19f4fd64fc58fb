// The pause prompt, the clock delay, random integers and the paging step.
#include <cmath>

#include "console/standard.h"

namespace vx {

namespace {
constexpr float kSecondsPerDay = 86400.0f;
}

void Standard::PAUSE() {
  rt_.locate(25, 13);
  rt_.print("Press any key or click left mouse button to continue.");
  rt_.beep();

  // A key or a left click, both looked at in every pass; a key taken is
  // dropped, whatever it is.
  int16_t LB = 0, RB = 0, X = 0, Y = 0;
  for (;;) {
    mouse_.MOUSENOW(LB, RB, X, Y);
    std::string key = rt_.pollKey();
    if (LB != 0 || !key.empty()) break;
  }
  // Then the release of the left button.
  do {
    mouse_.MOUSENOW(LB, RB, X, Y);
  } while (LB != 0);

  rt_.locate(25, 13);
  rt_.print(std::string(65, ' '));
}

void Standard::DELAY(float SECONDS) {
  auto clock = [this] { return static_cast<float>(rt_.clockSeconds()); };
  auto ENDTIME = static_cast<float>(rt_.clockSeconds() + static_cast<double>(SECONDS));
  // Every wait below reads the clock as the routine's loops do, and sleeps
  // between two reads until the clock can have got where the loop waits for
  // (F10 still ends the program at once). A sleep through midnight counts as
  // the clock going back, as a loop reading every tick would have seen it.
  auto sleepUntil = [this](float until) { return rt_.sleepUntilClock(until); };
  constexpr float kNever = 2 * kSecondsPerDay;  // only midnight ends a wait for it

  if (ENDTIME > kSecondsPerDay) {
    ENDTIME -= kSecondsPerDay;
    if (ENDTIME > kSecondsPerDay) {
      // The end lies more than a day after the coming midnight: wait for
      // each midnight in turn, seen as the clock going back.
      auto waitForMidnight = [&] {
        float last = clock();
        for (float now = last; now >= last; now = clock()) {
          last = now;
          if (sleepUntil(kNever)) break;
        }
      };
      waitForMidnight();
      while (ENDTIME > kSecondsPerDay) {
        ENDTIME -= kSecondsPerDay;
        waitForMidnight();
      }
    } else {
      // Let the clock pass midnight and start again from 0.
      while (clock() > ENDTIME && !sleepUntil(kNever)) {
      }
    }
  }
  // The clock's last value of the day lies just below midnight, so an end
  // between it and midnight is never reached: the wait then ends at
  // midnight, seen as the clock going back.
  float last = clock();
  for (float now = last; ENDTIME > now && now >= last; now = clock()) {
    last = now;
    if (sleepUntil(ENDTIME)) break;
  }
}

int16_t Standard::INTRND(int16_t N) {
  if (N == 0) return 0;
  // In double precision the product of a 16-bit N and the 24-bit fraction
  // is exact, so the result never reaches N + 1.
  double r = rt_.randomFraction();
  return static_cast<int16_t>(std::floor(N * r) + 1);
}

int16_t Standard::CURSORLINE() {
  if (rt_.cursorRow() != 24) return 0;
  PAUSE();
  rt_.clearScreen();
  return 1;
}

}  // namespace vx
