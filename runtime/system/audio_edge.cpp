// The audio device of a real run.
#include "runtime/audio/sdl_audio.h"
#include "runtime/system/edges.h"

namespace vx::rt {

std::unique_ptr<AudioOut> makeSystemAudio() {
  return makeSdlAudio();
}

}  // namespace vx::rt
