// Plays sound through the real runtime's audio device, then ends once it has
// sounded. It needs no terminal: the screen goes nowhere. With
// VX_WAV_CAPTURE set, the run's sound is left in that file.
//
// With no argument it plays the torpedo sound. With "tones" it plays 0.2 s
// of 440 Hz, waits a second in silence (long enough for the device to go to
// sleep), then plays 0.2 s of 880 Hz; it prints the moment (seconds on the
// steady clock) it played each, as "440 <seconds>" and "880 <seconds>".
// With "tones-running" it does the same, but fills the second between them
// with a silent tone, which keeps the device running. With "srsound" it
// plays SRSOUND.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "console/mouse_shim.h"
#include "console/soundfx.h"
#include "console/standard.h"
#include "runtime/console.h"
#include "runtime/system/edges.h"
#include "runtime/system/system_clock.h"
#include "runtime/system/system_process.h"

namespace {

class QuietTerminal : public vx::rt::Terminal {
 public:
  void present(const vx::rt::ScreenModel&) override {}
  bool nextEvent(vx::rt::InputEvent&) override { return false; }
  void waitForInput(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void restore() override {}
};

// Until the queue has played out (or from now, when it has), and the given
// seconds longer.
void waitPast(vx::rt::Console& console, double seconds) {
  double end = std::max(console.toneQueue().end(), console.now()) + seconds;
  for (double now; (now = console.now()) < end;) console.idle(end - now);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vx::rt;
  Backends b;
  b.terminal = std::make_unique<QuietTerminal>();
  b.clock = std::make_unique<SystemClock>();
  b.audio = makeSystemAudio();
  b.printer = makeSystemPrinter();
  b.process = std::make_unique<SystemProcess>(argc, argv);
  Console console(std::move(b));
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "tones" || mode == "tones-running") {
    // The device opens beside the program; give it time to run and sleep.
    waitPast(console, 1.0);
    constexpr float kTicks = 0.2f * 18.2f;
    std::printf("440 %.6f\n", console.now());
    console.playTone(440, kTicks);
    if (mode == "tones-running") console.playTone(0, 18.2f);
    waitPast(console, mode == "tones" ? 1.0 : 0);
    std::printf("880 %.6f\n", console.now());
    console.playTone(880, kTicks);
    // A sound server may hold a good part of a second of sound.
    waitPast(console, 1.0);
  } else {
    vx::MouseShim mouse(console);
    vx::Standard standard(console, mouse);
    vx::SoundFx fx(console, standard);
    if (mode == "srsound")
      fx.SRSOUND();
    else
      fx.TORPEDOSOUND();
  }
  // A little longer for the device's own buffer.
  waitPast(console, 0.3);
  return 0;
}
