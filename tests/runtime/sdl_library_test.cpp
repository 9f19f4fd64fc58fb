// Loading SDL2 at run time, and the audio device where it cannot be loaded.
#include "runtime/audio/sdl_library.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/audio/sdl_audio.h"

namespace vx::rt {
namespace {

TEST(SdlLibrary, LoadsOnlyALibraryWithEveryEntryPoint) {
  struct Case {
    const char* name;
    const char* file;
    bool loads;
  } cases[] = {
      {"no such file", "libvx-no-such-library.so.0", false},
      {"a library without SDL's entry points", "libm.so.6", false},
      {"SDL2 itself", kSdlLibraryFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdlLibrary l;
    EXPECT_EQ(l.load(c.file), c.loads);
    // All or nothing.
    const bool all = l.InitSubSystem && l.QuitSubSystem && l.SetHint && l.SetHintWithPriority &&
                     l.LogSetOutputFunction && l.OpenAudioDevice && l.CloseAudioDevice &&
                     l.PauseAudioDevice && l.LockAudioDevice && l.UnlockAudioDevice;
    const bool none = !l.InitSubSystem && !l.QuitSubSystem && !l.SetHint &&
                      !l.SetHintWithPriority && !l.LogSetOutputFunction && !l.OpenAudioDevice &&
                      !l.CloseAudioDevice && !l.PauseAudioDevice && !l.LockAudioDevice &&
                      !l.UnlockAudioDevice;
    EXPECT_TRUE(c.loads ? all : none);
  }
}

// Tones go nowhere, and the end does not wait: the device never opened.
TEST(SdlAudio, WithoutItsLibraryTheDeviceTakesTonesSilentlyAndClosesAtOnce) {
  auto audio = makeSdlAudio("libvx-no-such-library.so.0");
  audio->firstFrameShown();                                 // the device would open from here on
  for (int i = 0; i < 20000; ++i) audio->play({440, 0.5});  // more than its ring holds
  audio->stop();
  EXPECT_TRUE(audio->close(0.2));
  audio->play({440, 0.5});  // after the end: dropped
}

}  // namespace
}  // namespace vx::rt
