// Plays the torpedo sound through the real runtime's audio device, then ends
// once it has sounded. It needs no terminal: the screen goes nowhere. With
// VX_WAV_CAPTURE set, the run's sound is left in that file.
#include <chrono>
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
  vx::MouseShim mouse(console);
  vx::Standard standard(console, mouse);
  vx::SoundFx(console, standard).TORPEDOSOUND();
  // Until the queue has played out, and a little longer for the device's
  // own buffer.
  double end = console.toneQueue().end() + 0.3;
  for (double now; (now = console.now()) < end;) console.idle(end - now);
  return 0;
}
