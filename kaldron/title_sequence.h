// The front end's title sequence: a star field, the banner, the version and
// a target, then a ship that flies in to its tune and fires a torpedo onto
// the target, and the hit blinking for five seconds. Only F10 ends it early.
#pragma once

#include <string>

#include "console/soundfx.h"
#include "console/standard.h"
#include "runtime/console.h"

namespace vx {

class TitleSequence {
 public:
  TitleSequence(rt::Console& console, Standard& standard, SoundFx& sound)
      : rt_(console), standard_(standard), sound_(sound) {}

  // The whole sequence, about twelve seconds; leaves the title picture on
  // the screen in colours 7 on 0.
  void run();

  // Its steps, in the order run() takes them.
  void setUpScreen();
  // Ten stars in rows 1 to 23 and columns 1 to 79, none in column 65.
  void drawStars();
  void drawBanner();
  void drawVersionAndTarget();
  void flyShip();
  void fireTorpedo();

  // The tune, in the console's music notation; played twice, an octave apart.
  std::string MUSIC;

 private:
  void printAt(int row, int col, const std::string& text);

  rt::Console& rt_;
  Standard& standard_;
  SoundFx& sound_;
};

}  // namespace vx
