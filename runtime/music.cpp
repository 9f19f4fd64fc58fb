#include "runtime/music.h"

namespace vx::rt {

Music parseMusic(const std::string& text, MusicState& state) {
  (void)text;
  (void)state;
  return {};
}

}  // namespace vx::rt
