// The console's sound: tones, the beep and music strings on the one tone
// queue. The queue's timing model decides how long a call holds the program;
// the audio device is handed each tone in the same order.
#include "runtime/console.h"

namespace vx::rt {

namespace {
// Play tone returns while no more than this is queued.
constexpr double kToneQueueLimit = 0.25;
}  // namespace

void Console::waitForQueueBelow(double seconds) {
  // Each wait goes through idle, so the screen stays shown, F10 still ends
  // the program, and the test runtime's clock moves.
  double left;
  while ((left = tones_.queuedSeconds(now()) - seconds) > 1e-9) idle(left);
}

void Console::queueTones(const std::vector<Tone>& tones) {
  noteActivity();
  for (const Tone& t : tones) {
    Tone tone = t;
    if (!(tone.seconds > 0)) tone.seconds = 0;  // NaN and negatives too
    b_.audio->play(tone);
    tones_.add(now(), tone.seconds);
  }
}

void Console::playTone(float hz, float ticks) {
  queueTones({Tone{hz, ticks / kTicksPerSecond}});
  waitForQueueBelow(kToneQueueLimit);
}

void Console::beep() {
  queueTones({Tone{900.0f, 0.5}});
  waitForQueueBelow(kToneQueueLimit);
}

void Console::playMusic(const std::string& text) {
  Music m = parseMusic(text, music_);
  queueTones(m.tones);
  // A tune in the foreground holds the program until its last note is over.
  if (!m.background) waitForQueueBelow(0);
}

}  // namespace vx::rt
