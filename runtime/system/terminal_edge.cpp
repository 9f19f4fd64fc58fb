// The terminal of a real run.
#include <chrono>
#include <thread>

#include "runtime/system/edges.h"

namespace vx::rt {

namespace {
// Draws nothing and reads nothing: a stand-in until the terminal is wired.
class QuietTerminal : public Terminal {
 public:
  void present(const ScreenModel&) override {}
  bool nextEvent(InputEvent&) override { return false; }
  void waitForInput(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void restore() override {}
};
}  // namespace

std::unique_ptr<Terminal> makeSystemTerminal() {
  return std::make_unique<QuietTerminal>();
}

}  // namespace vx::rt
