// The few entry points of SDL2 that the audio device uses, loaded at run
// time. The programs are not linked with SDL2: the dynamic loader would map
// it, and the many libraries it brings (X11, Wayland, DRM, the sound
// libraries, D-Bus), before the first frame. The thread that opens the sound
// device loads it instead, beside the program.
#pragma once

#include <SDL.h>

namespace vx::rt {

// The file of the SDL2 library, by its versioned name.
inline constexpr const char* kSdlLibraryFile = "libSDL2-2.0.so.0";

struct SdlLibrary {
  int (*InitSubSystem)(Uint32) = nullptr;
  void (*QuitSubSystem)(Uint32) = nullptr;
  SDL_bool (*SetHint)(const char*, const char*) = nullptr;
  SDL_bool (*SetHintWithPriority)(const char*, const char*, SDL_HintPriority) = nullptr;
  void (*LogSetOutputFunction)(SDL_LogOutputFunction, void*) = nullptr;
  SDL_AudioDeviceID (*OpenAudioDevice)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*,
                                       int) = nullptr;
  void (*CloseAudioDevice)(SDL_AudioDeviceID) = nullptr;
  void (*PauseAudioDevice)(SDL_AudioDeviceID, int) = nullptr;
  void (*LockAudioDevice)(SDL_AudioDeviceID) = nullptr;
  void (*UnlockAudioDevice)(SDL_AudioDeviceID) = nullptr;

  // Loads the library file and every entry point above. False, with the
  // library let go again, when the file cannot be loaded or lacks one of
  // them. A library once loaded stays for the rest of the process: threads
  // of its own may still run in it.
  bool load(const char* file = kSdlLibraryFile);
};

}  // namespace vx::rt
