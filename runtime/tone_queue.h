// The timing model of the single tone queue: tones play back to back, and the
// queue knows how much sound is still waiting at any moment.
#pragma once

#include <algorithm>

namespace vx::rt {

class ToneQueue {
 public:
  // Queues a tone of the given length behind what is already queued.
  void add(double now, double seconds) { end_ = std::max(end_, now) + seconds; }
  // Seconds of sound still to play at the given moment.
  double queuedSeconds(double now) const { return std::max(0.0, end_ - now); }
  void clear() { end_ = 0; }

 private:
  double end_ = 0;
};

}  // namespace vx::rt
