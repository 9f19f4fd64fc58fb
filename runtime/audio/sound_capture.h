// The WAV capture of a run's sound (VX_WAV_CAPTURE), on the run's timeline:
// sample n of the file is what sounded n samples after the capture began.
// The device hands over what it renders; where it slept, the file gets zero
// samples for as long as the sleep lasted, counted from the monotonic clock
// at the sample rate, so that every tone starts in the file where it
// sounded and the file lasts as long as the sound did.
//
// The device's thread only pushes into lock-free rings; a thread of the
// capture's own writes the file a few times a second, and rests while the
// device sleeps.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/audio/spsc_ring.h"
#include "runtime/audio/wav_writer.h"

namespace vx::rt {

class SoundCapture {
 public:
  SoundCapture() = default;
  ~SoundCapture() { finish(); }
  SoundCapture(const SoundCapture&) = delete;
  SoundCapture& operator=(const SoundCapture&) = delete;

  // Creates the file and starts the capture; its first sample sounds at
  // startSeconds (on the clock that resume() is given). False when the
  // file cannot be made.
  bool open(const std::string& path, int sampleRate, double startSeconds);

  // ---- The device's thread: never blocks, never allocates ----
  // The samples the device rendered next. What the rings cannot hold (the
  // file lags seconds behind) is left out.
  void add(const int16_t* samples, size_t n);
  // The device runs again after a sleep, at nowSeconds: the time since the
  // capture's last sample is written as silence. A device that has rendered
  // ahead of the clock gets nothing.
  void resume(double nowSeconds);

  // ---- One other thread ----
  // While the device sleeps the writer rests.
  void rest(bool resting);
  // Ends the writer, writes what is left and closes the file.
  void finish();

 private:
  struct Gap {
    size_t at = 0;      // before the sample of this number (of those added)
    int64_t zeros = 0;  // this many zero samples
  };

  void writeLoop();
  void drain();

  int rate_ = 0;
  double start_ = 0;
  // The callback's own: samples and zeros on the timeline so far.
  int64_t timeline_ = 0;
  std::unique_ptr<SpscRing<int16_t, 1u << 18>> samples_;  // about six seconds
  std::unique_ptr<SpscRing<Gap, 256>> gaps_;
  // The writer's own: samples of the ring written so far.
  size_t written_ = 0;

  WavWriter wav_;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool resting_ = false;
  bool quit_ = false;
};

}  // namespace vx::rt
