/*
 * Passes rendered samples and the silences between them through two rings to a writer thread,
 * which appends both to the WAV file. Each gap carries the count of samples pushed before it, and
 * drain merges the rings by that mark. Until open succeeds there are no rings and the other calls
 * do nothing. finish joins the writer before draining the rest itself, so the rings have one
 * consumer at a time.
 */
#include "runtime/audio/sound_capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace vx::rt {

bool SoundCapture::open(const std::string& path, int sampleRate, double startSeconds) {
  if (!wav_.open(path, sampleRate)) return false;
  rate_ = sampleRate;
  start_ = startSeconds;
  samples_ = std::make_unique<SpscRing<int16_t, 1u << 18>>();
  gaps_ = std::make_unique<SpscRing<Gap, 256>>();
  writer_ = std::thread([this] { writeLoop(); });
  return true;
}

void SoundCapture::add(const int16_t* samples, size_t n) {
  if (!samples_) return;
  samples_->pushSome(samples, n);
  timeline_ += static_cast<int64_t>(n);
}

void SoundCapture::resume(double nowSeconds) {
  if (!samples_) return;
  // At 44100 Hz, 2.5 seconds after the start make 110250 samples due; with 100000 on the timeline
  // the gap is 10250 zeros.
  const auto due = static_cast<int64_t>(std::llround((nowSeconds - start_) * rate_));
  if (due <= timeline_) return;
  // Before the samples still to come; a gap that finds no room is left out.
  if (gaps_->push({samples_->pushedCount(), due - timeline_})) timeline_ = due;
}

void SoundCapture::rest(bool resting) {
  if (!samples_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    resting_ = resting;
  }
  wake_.notify_one();
}

void SoundCapture::finish() {
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
  if (!samples_) return;
  drain();
  wav_.close();
}

void SoundCapture::writeLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (resting_)
      wake_.wait(lock);
    else
      wake_.wait_for(lock, std::chrono::milliseconds(50));
    // Unlocked while writing, so that rest does not wait for file output.
    lock.unlock();
    drain();
    lock.lock();
  }
}

void SoundCapture::drain() {
  std::vector<int16_t> chunk(8192);
  for (;;) {
    // The samples waiting are looked at before the gaps: a gap is pushed
    // before the samples that follow it, so every gap among these is seen.
    const size_t waiting = samples_->available();
    Gap gap;
    const bool haveGap = gaps_->front(gap);
    if (haveGap && gap.at <= written_) {
      std::fill(chunk.begin(), chunk.end(), int16_t{0});
      for (int64_t left = gap.zeros; left > 0;) {
        const auto n =
            static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
        wav_.append(chunk.data(), n);
        left -= static_cast<int64_t>(n);
      }
      // written_ stays put, since it counts ring samples only, as gap.at does.
      gaps_->pop(gap);
      continue;
    }
    size_t n = std::min(waiting, chunk.size());
    // Stops at the gap: with written_ 1000, 3000 waiting and a gap at 1500, 500 are popped and the
    // next turn writes the zeros.
    if (haveGap) n = std::min(n, gap.at - written_);
    if (n == 0) return;
    n = samples_->popSome(chunk.data(), n);
    wav_.append(chunk.data(), n);
    written_ += n;
  }
}

}  // namespace vx::rt
