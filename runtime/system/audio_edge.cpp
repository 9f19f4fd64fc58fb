// The audio device of a real run.
#include "runtime/system/edges.h"

namespace vx::rt {

namespace {
// Plays nothing: a stand-in until the audio device is wired.
class SilentAudio : public AudioOut {
 public:
  void play(const Tone&) override {}
  void stop() override {}
};
}  // namespace

std::unique_ptr<AudioOut> makeSystemAudio() {
  return std::make_unique<SilentAudio>();
}

}  // namespace vx::rt
