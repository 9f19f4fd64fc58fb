/*
 * Resolves the entry points by name into a scratch table and copies it over the caller's only once
 * all are found, so a failed load leaves the caller's pointers as they were.
 */
#include "runtime/audio/sdl_library.h"

#include <dlfcn.h>

namespace vx::rt {

namespace {

template <class F>
bool find(void* library, const char* name, F& entry) {
  // F is deduced from the struct's member; nothing checks that type against the library's
  // function.
  entry = reinterpret_cast<F>(dlsym(library, name));
  return entry != nullptr;
}

}  // namespace

bool SdlLibrary::load(const char* file) {
  // RTLD_NOW makes undefined functions fail here, not at a later call.
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  SdlLibrary l;
  if (find(library, "SDL_InitSubSystem", l.InitSubSystem) &&
      find(library, "SDL_QuitSubSystem", l.QuitSubSystem) &&
      find(library, "SDL_SetHint", l.SetHint) &&
      find(library, "SDL_SetHintWithPriority", l.SetHintWithPriority) &&
      find(library, "SDL_LogSetOutputFunction", l.LogSetOutputFunction) &&
      find(library, "SDL_OpenAudioDevice", l.OpenAudioDevice) &&
      find(library, "SDL_CloseAudioDevice", l.CloseAudioDevice) &&
      find(library, "SDL_PauseAudioDevice", l.PauseAudioDevice) &&
      find(library, "SDL_LockAudioDevice", l.LockAudioDevice) &&
      find(library, "SDL_UnlockAudioDevice", l.UnlockAudioDevice)) {
    *this = l;
    return true;
  }
  dlclose(library);
  return false;
}

}  // namespace vx::rt
