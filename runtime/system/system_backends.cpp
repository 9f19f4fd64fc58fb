// Assembles the backends of a real run.
#include <unistd.h>

#include <thread>

#include "runtime/system/main_runner.h"
#include "runtime/system/system_clock.h"
#include "runtime/system/system_process.h"

namespace vx::rt {

namespace {

// Stand-ins for the edges not yet wired to the system.
class QuietTerminal : public Terminal {
 public:
  void present(const ScreenModel&) override {}
  bool nextEvent(InputEvent&) override { return false; }
  void waitForInput(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void restore() override {}
};

class SilentAudio : public AudioOut {
 public:
  void play(const Tone&) override {}
  void stop() override {}
};

class NoPrinter : public Printer {
 public:
  bool printLine(const std::string&) override { return false; }
  void finish() override {}
};

}  // namespace

Backends makeSystemBackends(int argc, char** argv) {
  Backends b;
  b.terminal = std::make_unique<QuietTerminal>();
  b.clock = std::make_unique<SystemClock>();
  b.audio = std::make_unique<SilentAudio>();
  b.printer = std::make_unique<NoPrinter>();
  b.process = std::make_unique<SystemProcess>(argc, argv);
  return b;
}

}  // namespace vx::rt
