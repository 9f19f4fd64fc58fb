// The timing model of the single tone queue. Tones play back to back in the
// order they were queued; a tone queued while nothing is sounding starts at
// once. The queue knows at every moment how much sound is still to come,
// which is what the play-tone and music waits are measured against. The
// audio device follows the same order; this model, not the device, decides
// how long the program waits.
#pragma once

#include <algorithm>

namespace vx::rt {

class ToneQueue {
 public:
  // Queues a tone of the given length behind what is already queued and
  // returns the moment it starts. A length that is not a positive number
  // counts as none.
  double add(double now, double seconds) {
    double start = std::max(end_, now);
    end_ = start + (seconds > 0 ? seconds : 0);  // NaN compares false
    return start;
  }
  // Seconds of sound still to play at the given moment, the rest of the tone
  // now sounding included.
  double queuedSeconds(double now) const { return std::max(0.0, end_ - now); }
  // The moment the last queued tone ends.
  double end() const { return end_; }

 private:
  double end_ = 0;
};

}  // namespace vx::rt
