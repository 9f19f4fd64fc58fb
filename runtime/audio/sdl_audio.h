// The audio device of a real run: SDL2's audio subsystem, one square-wave
// voice fed from the runtime's tones in SDL's callback. SDL2 is loaded by
// the device's own thread (runtime/audio/sdl_library.h); where it cannot be
// loaded, the program runs on silently, as without a device.
//
// When no device can be opened the sound goes to SDL's dummy driver, so the
// program runs on silently at the same pace. What SDL and the sound
// libraries below it print while the device is opened and closed (ALSA
// without a sound card fills the screen) goes to /dev/null, not the terminal.
//
// With the environment variable VX_WAV_CAPTURE set to a file name, the run's
// sound is also written to that file as a 16-bit mono WAV, on the run's
// timeline (runtime/audio/sound_capture.h).
#pragma once

#include <memory>

#include "runtime/backend.h"

namespace vx::rt {

std::unique_ptr<AudioOut> makeSdlAudio();
// The same with SDL2 loaded from the given library file (which must live as
// long as the device).
std::unique_ptr<AudioOut> makeSdlAudio(const char* libraryFile);

}  // namespace vx::rt
