#include "runtime/audio/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "runtime/audio/sdl_library.h"
#include "runtime/audio/sound_capture.h"
#include "runtime/audio/square_synth.h"

namespace vx::rt {

namespace {

constexpr int kSampleRate = 44100;
// About 46 ms a callback: while sound plays the device's thread wakes about
// 21 times a second, and a tone starts about that much later than it is
// played.
constexpr Uint16 kBufferSamples = 2048;
// Buffers of silence after which the device is put to sleep (about 0.1 s),
// so that a quick run of tones with short gaps keeps it running.
constexpr int kSilentBuffersBeforeSleep = 2;

// Points the process's standard error at /dev/null while it lives: the sound
// libraries print their complaints there, and that is the user's terminal.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    // Kept close-on-exec: the game must not inherit the saved descriptor.
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void dropLogMessage(void*, int, SDL_LogPriority, const char*) {}

// Seconds on the monotonic clock, as the capture counts them.
double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The device sleeps while nothing sounds. SDL's device thread goes on
// calling the callback and the driver even while the device is paused, so
// pausing is not enough: once the callback has rendered a few buffers of
// silence, the keeper thread takes the device's lock, and the device's
// thread blocks on it before its next callback, until a tone is played. The
// driver is left as it was (the sound server simply runs short of data), so
// the next tone goes out as soon as the thread runs again: if anything
// sooner than while the device was running, never later.
//
// The device lives on the heap apart from its owner: should the sound server
// stop answering, its threads are left blocked in it and the process ends
// without them, so what they use must outlive the owner.
class SdlDevice {
 public:
  // Loading SDL2 and opening a sound device can take a tenth of a second; it
  // is done beside the program, once its first frame is shown, so that the
  // first frame is not held up. Tones played meanwhile wait in the ring and
  // sound once the device runs. The thread that opens the device then keeps
  // it, and closes it at the end.
  explicit SdlDevice(const char* libraryFile) : libraryFile_(libraryFile) {}

  // The keeper starts: it loads the library and opens the device. Loading
  // the library maps dozens of others, which would slow down the program's
  // first frame even from a thread of its own.
  void firstFrameShown() {
    if (!keeper_.joinable() && !closing_.load()) keeper_ = std::thread([this] { keep(); });
  }

  // Ends the keeper, which closes the device; true once it has, within the
  // grace. Then the capture is written out and closed, whatever the device
  // did: it needs nothing of the sound server.
  bool close(double graceSeconds) {
    closing_.store(true);
    if (!keeper_.joinable()) return true;  // never started: nothing was opened
    quit_.store(true);
    wake_.release();
    const bool closed = closed_.try_acquire_for(std::chrono::duration<double>(graceSeconds));
    if (closed) {
      closed_.release();  // for a later look
      keeper_.join();
    }
    // A keeper still opening the device may yet be opening the capture.
    if (closed || captureOpen_.load(std::memory_order_acquire)) capture_.finish();
    return closed;
  }

  // Only once close() has returned true.
  ~SdlDevice() {
    if (keeper_.joinable()) keeper_.join();
  }

  void play(const Tone& tone) {
    if (closing_.load(std::memory_order_relaxed)) return;
    // A ring full of tones holds minutes of sound that the program's own
    // timing has let through; a tone beyond that is dropped.
    tones_->push(tone);
    // Against the keeper's hold: the tone is in the ring before the hold is
    // looked at, and the keeper's hold is marked before it looks at the ring,
    // so one of the two sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (holding_.load(std::memory_order_relaxed)) wake_.release();
  }

  void stop() {
    stopMark_.store(tones_->pushedCount(), std::memory_order_relaxed);
    stopRequests_.fetch_add(1, std::memory_order_release);
  }

 private:
  // The keeper's thread: opens the device, then puts it to sleep whenever
  // the callback reports silence, and wakes it for the next tone.
  void keep() {
    open();
    if (dev_ != 0) keepOpen();
    if (dev_ != 0) {
      QuietStderr quiet;
      sdl_.CloseAudioDevice(dev_);  // returns once the callback has stopped
      sdl_.QuitSubSystem(SDL_INIT_AUDIO);
    }
    closed_.release();
  }

  void keepOpen() {
    for (;;) {
      wake_.acquire();
      if (quit_.load()) return;
      if (!silent_.load(std::memory_order_relaxed)) continue;  // a wake-up meant for a hold
      sdl_.LockAudioDevice(dev_);
      // With the lock held the callback does not run: what it last found
      // stands. A tone may have begun since it reported the silence.
      if (!silent_.load(std::memory_order_relaxed)) {
        sdl_.UnlockAudioDevice(dev_);
        continue;
      }
      holding_.store(true, std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      capture_.rest(true);
      while (!quit_.load() && tones_->empty()) wake_.acquire();
      holding_.store(false, std::memory_order_relaxed);
      capture_.rest(false);
      woke_.store(true, std::memory_order_relaxed);
      sdl_.UnlockAudioDevice(dev_);
      if (quit_.load()) return;
    }
  }

  void open() {
    if (quit_.load()) return;  // the program ended before the device opened
    // Without the library the program runs on silently, as without a device.
    if (!sdl_.load(libraryFile_)) return;
    sdl_.LogSetOutputFunction(dropLogMessage, nullptr);
    // The terminal code handles the signals; SDL must leave them alone.
    sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietStderr quiet;
    if (!openDevice()) {
      // No real device (or none that works): the dummy driver keeps time.
      sdl_.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      openDevice();
    }
    if (dev_ == 0) return;
    if (const char* path = std::getenv("VX_WAV_CAPTURE"); path && *path)
      captureOpen_.store(capture_.open(path, synth_->sampleRate(), secondsNow()),
                         std::memory_order_release);
    sdl_.PauseAudioDevice(dev_, 0);
  }

  bool openDevice() {
    if (sdl_.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    dev_ = sdl_.OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev_ == 0) {
      sdl_.QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    synth_.emplace(have.freq);
    return true;
  }

  // The device's thread: fills the device's buffer and hands a copy of the
  // samples to the capture. Takes no lock and allocates nothing.
  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlDevice*>(self)->fill(reinterpret_cast<int16_t*>(stream),
                                        static_cast<size_t>(len) / sizeof(int16_t));
  }

  void fill(int16_t* out, size_t n) {
    uint64_t stops = stopRequests_.load(std::memory_order_acquire);
    if (stops != stopsSeen_) {
      stopsSeen_ = stops;
      tones_->skipTo(stopMark_.load(std::memory_order_relaxed));
      synth_->silence();
    }
    // The first buffer after a sleep: the capture keeps the time it slept.
    if (woke_.exchange(false, std::memory_order_relaxed)) capture_.resume(secondsNow());
    synth_->render(out, n, *tones_);
    capture_.add(out, n);
    // Silence: after a few buffers of it the keeper is told, once.
    if (!synth_->toneOver() || !tones_->empty()) {
      silentBuffers_ = 0;
      silent_.store(false, std::memory_order_relaxed);
    } else if (silentBuffers_ < kSilentBuffersBeforeSleep &&
               ++silentBuffers_ == kSilentBuffersBeforeSleep) {
      silent_.store(true, std::memory_order_relaxed);
      wake_.release();
    }
  }

  const char* libraryFile_;
  SdlLibrary sdl_;             // loaded by the keeper
  SDL_AudioDeviceID dev_ = 0;  // set by the keeper before the device runs
  std::unique_ptr<ToneRing> tones_ = std::make_unique<ToneRing>();
  std::optional<SquareSynth> synth_;
  std::atomic<size_t> stopMark_{0};
  std::atomic<uint64_t> stopRequests_{0};
  uint64_t stopsSeen_ = 0;  // the callback's own
  int silentBuffers_ = 0;   // the callback's own

  // Between the callback, play() and the keeper: the keeper waits on the
  // semaphore, which the callback releases when it has gone silent, play()
  // when the device sleeps, and the end of the run.
  std::counting_semaphore<> wake_{0};
  std::atomic<bool> silent_{false};  // as the callback last found it
  std::atomic<bool> holding_{false};
  std::atomic<bool> quit_{false};
  std::atomic<bool> closing_{false};
  std::binary_semaphore closed_{0};  // released by the keeper once it has closed the device

  // Set by the keeper as the device wakes from its sleep, for the callback.
  std::atomic<bool> woke_{false};
  SoundCapture capture_;
  std::atomic<bool> captureOpen_{false};
  std::thread keeper_;  // started once the first frame is shown
};

// The longest the end of the program waits for the device to close.
constexpr double kEndGrace = 0.2;

class SdlAudio : public AudioOut {
 public:
  explicit SdlAudio(const char* libraryFile) : device_(new SdlDevice(libraryFile)) {}
  ~SdlAudio() override {
    // A device that does not close in time is left to the end of the
    // process: its threads still use it.
    if (device_ && close(kEndGrace)) delete device_;
  }
  void play(const Tone& tone) override { device_->play(tone); }
  void stop() override { device_->stop(); }
  void firstFrameShown() override { device_->firstFrameShown(); }
  bool close(double graceSeconds) override {
    if (!device_) return true;
    if (closed_) return true;
    closed_ = device_->close(timedOut_ ? 0 : graceSeconds);
    timedOut_ = !closed_;
    return closed_;
  }

 private:
  SdlDevice* device_;
  bool closed_ = false;
  bool timedOut_ = false;
};

}  // namespace

std::unique_ptr<AudioOut> makeSdlAudio() {
  return makeSdlAudio(kSdlLibraryFile);
}

std::unique_ptr<AudioOut> makeSdlAudio(const char* libraryFile) {
  return std::make_unique<SdlAudio>(libraryFile);
}

}  // namespace vx::rt
