// The real clock: a steady clock and the local time of day.
#pragma once

#include "runtime/backend.h"

namespace vx::rt {

class SystemClock : public Clock {
 public:
  double monotonic() override;
  double timeOfDay() override;
};

}  // namespace vx::rt
