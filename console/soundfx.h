// The twelve sound effects: each plays one fixed series of tones on the
// console's tone queue and returns once its last tone is queued. Lengths are
// in clock ticks of 1/18.2 second; derived frequencies are computed in 32-bit
// floats and keep their fractions.
#pragma once

#include "console/standard.h"
#include "runtime/console.h"

namespace vx {

class SoundFx {
 public:
  SoundFx(rt::Console& console, Standard& standard) : rt_(console), std_(standard) {}

  void ELECTRONICSOUNDS();
  void GENERATOROFFSOUND();
  void GENERATORONSOUND();
  void LRSOUND();
  void MACHINERYSOUND();
  void PHASERSOUND();
  void SCANNERSOUND();
  void SHIELDDOWNSOUND();
  void SHIELDUPSOUND();
  void SRSOUND();
  void TORPEDOSOUND();
  void WHOOPSIREN();

 private:
  void tone(float hz, float ticks) { rt_.playTone(hz, ticks); }
  // The step F, 2 F, 3 F of the generator sounds.
  void harmonicStep(float F);
  // The step F, F / 2, F / 3 + 5 of the shield and torpedo sounds.
  void shieldStep(float F);

  rt::Console& rt_;
  Standard& std_;
};

}  // namespace vx
