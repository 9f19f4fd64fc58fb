// The tone queue's rules, the beep and music strings, on the test runtime's
// virtual clock and recorded tones.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/console.h"
#include "runtime/music.h"
#include "runtime/testing/test_runtime.h"

namespace vx::rt {
namespace {

using testing::RecordedTone;
using testing::runProgram;
using testing::TestRuntime;

// Tone lengths are passed in ticks, 18.2 to the second. Dividing seconds by this gives ticks, so
// 0.1f / kTick lasts 0.1 s.
constexpr double kTick = 1 / 18.2;
// Eleven notes played twice, 22 in all. Notes without a number take the length set by L in the
// string put before it.
const std::string kTune = "eg4ea4 eg4ea4 d4c4e2 eg4ea4 eg4ea4 d4c4e2";

// Counts the silent parts between notes as well as the sounding ones.
double total(const std::vector<RecordedTone>& tones) {
  double s = 0;
  for (const auto& t : tones) s += t.seconds;
  return s;
}

TEST(ToneQueue, PlayToneWaitsOnlyWhileMoreThanAQuarterSecondIsQueued) {
  TestRuntime t;
  Console& c = t.console();
  c.playTone(440, 0.1f / kTick);  // 0.1 s queued: at once
  EXPECT_DOUBLE_EQ(t.elapsed(), 0);
  c.playTone(550, 0.1f / kTick);  // 0.2 s
  EXPECT_DOUBLE_EQ(t.elapsed(), 0);
  c.playTone(660, 0.1f / kTick);  // 0.3 s: back to 0.25
  EXPECT_NEAR(t.elapsed(), 0.05, 1e-6);
  c.playTone(770, 1.0f / kTick);  // 1.25 s queued
  // The wait before this left 0.25 s queued at 0.05 s. One more second makes 1.25, so the call
  // waits 1.0 s for the queue to fall back to 0.25.
  EXPECT_NEAR(t.elapsed(), 1.05, 1e-6);

  // Back to back, in the order queued.
  const auto& tones = t.tones();
  ASSERT_EQ(tones.size(), 4u);
  const float hz[] = {440, 550, 660, 770};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones[i].hz, hz[i]);
    // The waits leave no gaps: a call returns with a quarter second still queued, and the next
    // tone joins its end.
    EXPECT_NEAR(tones[i].start, 0.1 * static_cast<double>(i), 1e-6);
  }
  // A tone after the queue has run dry starts when it is played.
  c.idle(2);
  // The earlier tones ended at 1.3 s and the clock is now at 3.05 s. One tick is far below a
  // quarter second, so this call does not wait and the elapsed time below is still the moment it
  // was made.
  c.playTone(880, 1);
  EXPECT_NEAR(t.tones().back().start, t.elapsed(), 1e-9);
}

TEST(ToneQueue, F10EndsTheProgramDuringTheWait) {
  TestRuntime t;
  t.after(0.5).f10();
  t.console().trapF10(true);
  // 100 ticks would hold the program for about 5.24 s; the trapped key has to cut that wait short
  // at 0.5 s.
  auto end = runProgram([&] { t.console().playTone(100, 100); });  // 5.5 s
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->how, ProgramExit::How::F10);
  EXPECT_NEAR(t.elapsed(), 0.5, 1e-6);
}

TEST(ToneQueue, BadLengthsQueueNothing) {
  TestRuntime t;
  t.console().playTone(440, -5);
  t.console().playTone(440, std::nanf(""));
  // Both calls still show up in the recording, as tones of zero length, so the count is 2 although
  // no time is queued.
  ASSERT_EQ(t.tones().size(), 2u);
  EXPECT_EQ(t.tones()[0].seconds, 0);
  EXPECT_EQ(t.tones()[1].seconds, 0);
  EXPECT_DOUBLE_EQ(t.elapsed(), 0);
}

TEST(ToneQueue, BeepIs900HzForHalfASecond) {
  TestRuntime t;
  t.console().beep();
  ASSERT_EQ(t.tones().size(), 1u);
  EXPECT_EQ(t.tones()[0].hz, 900.0f);
  EXPECT_DOUBLE_EQ(t.tones()[0].seconds, 0.5);
  // Of the 0.5 s queued, the call waits until 0.25 s remains.
  EXPECT_NEAR(t.elapsed(), 0.25, 1e-6);  // the play-tone rule
}

TEST(Music, TheTitleTuneLastsFiveSecondsInTheBackgroundAndQueuesBehind) {
  TestRuntime t;
  Console& c = t.console();
  c.playMusic("MBL8T240o1" + kTune);
  EXPECT_DOUBLE_EQ(t.elapsed(), 0);  // returned at once
  // A copy, since the recording grows with what is played next and first.size() serves below as an
  // index.
  auto first = t.tones();
  // At T240 a quarter note lasts 60 / 240 = 0.25 s. One pass of the eleven notes has four eighths,
  // six quarters and a half: 0.5 + 1.5 + 0.5 = 2.5 s, and the tune makes two passes.
  EXPECT_NEAR(total(first), 5.0, 1e-9);

  c.playTone(40, 10);  // queued behind the tune, then waits
  EXPECT_NEAR(t.tones().back().start, 5.0, 1e-9);
  EXPECT_NEAR(t.elapsed(), 5.0 + 10 * kTick - 0.25, 1e-6);

  double before = t.elapsed();
  c.playMusic("MBL8T240o2" + kTune);
  // The background tune adds five seconds to the queue, yet the quarter-second limit of single
  // tones does not hold the caller here.
  EXPECT_DOUBLE_EQ(t.elapsed(), before);
  const auto& all = t.tones();
  // Each tune gives 44 entries, a note and a rest for each of 22 notes. The single tone sits
  // between them at index 44, so the second tune starts at 45.
  ASSERT_EQ(all.size(), 2 * first.size() + 1);
  EXPECT_NEAR(all[first.size() + 1].start, 5.0 + 10 * kTick, 1e-9);

  // The notes: each sounds 7/8 of its length, then 1/8 of silence.
  const char* letters = "egeaegeadce";
  const double octave1[] = {164.81, 196.00, 164.81, 220.00, 164.81, 196.00,
                            164.81, 220.00, 146.83, 130.81, 164.81};
  const double lengths[] = {0.125, 0.25, 0.125, 0.25, 0.125, 0.25, 0.125, 0.25, 0.25, 0.25, 0.5};
  const size_t notes = first.size() / 2;
  ASSERT_EQ(notes, 22u);
  for (size_t run = 0; run < 2; ++run) {
    size_t base = run == 0 ? 0 : first.size() + 1;
    for (size_t n = 0; n < notes; ++n) {
      SCOPED_TRACE(std::string("run ") + std::to_string(run + 1) + " note " + std::to_string(n) +
                   " " + letters[n % 11]);
      const RecordedTone& note = all[base + 2 * n];
      const RecordedTone& rest = all[base + 2 * n + 1];
      // The second run is one octave higher, which doubles each frequency; the tolerance doubles
      // with it.
      EXPECT_NEAR(note.hz, octave1[n % 11] * (run + 1), 0.01 * (run + 1));
      EXPECT_NEAR(note.seconds, lengths[n % 11] * 7 / 8, 1e-12);
      EXPECT_EQ(rest.hz, 0.0f);
      EXPECT_NEAR(rest.seconds, lengths[n % 11] / 8, 1e-12);
    }
  }
}

TEST(Music, AStringWithoutMBHoldsTheProgramUntilItsLastNoteIsOver) {
  TestRuntime t;
  t.console().playMusic("T240 L4 c d");
  // Two quarter notes of 0.25 s. The whole length is waited out, with no quarter second left
  // queued as there is after a single tone.
  EXPECT_NEAR(t.elapsed(), 0.5, 1e-9);
}

// An octave runs from c up to b, so c in octave 2 lies below the a of 440 Hz. Each octave step
// doubles or halves: a in octave 0 is 440 / 4 = 110.
TEST(Music, NoteFrequenciesFollowTheOctaveRule) {
  struct Case {
    char letter;
    int octave;
    double hz;
  } cases[] = {{'a', 2, 440.0},  {'c', 2, 261.63}, {'b', 2, 493.88}, {'f', 2, 349.23},
               {'e', 1, 164.81}, {'g', 1, 196.00}, {'a', 1, 220.00}, {'d', 1, 146.83},
               {'c', 1, 130.81}, {'A', 0, 110.0},  {'b', 6, 7902.13}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.letter) + std::to_string(k.octave));
    EXPECT_NEAR(noteFrequency(k.letter, k.octave), k.hz, 0.01);
  }
}

// What a string turns into: frequencies and lengths of its sounding notes.
struct Parsed {
  std::vector<float> hz;
  std::vector<double> seconds;
  bool background;
};
// Settings live in the caller's state and carry from one call to the next; the background flag
// belongs to this string alone.
Parsed parse(const std::string& s, MusicState& st) {
  Music m = parseMusic(s, st);
  Parsed p{{}, {}, m.background};
  // Tones come in pairs, the note and then its rest. Adding 7/8 and 1/8 gives back the full length
  // that the tables state.
  for (size_t i = 0; i + 1 < m.tones.size(); i += 2) {
    p.hz.push_back(m.tones[i].hz);
    p.seconds.push_back(m.tones[i].seconds + m.tones[i + 1].seconds);
  }
  return p;
}

TEST(Music, ElementsLettersBlanksAndWhatIsNotAnElement) {
  const float c2 = noteFrequency('c', 2), e2 = noteFrequency('e', 2), g3 = noteFrequency('g', 3);
  // Expected lengths follow from the tempo: a quarter lasts 60 / tempo seconds, so 0.5 at 120 and
  // 0.25 at 240. Length n lasts 4 / n of that: at 240, c2 gives 0.5 and c8 gives 0.125.
  struct Case {
    const char* name;
    const char* text;
    std::vector<float> hz;
    std::vector<double> seconds;
    bool background;
  } cases[] = {
      {"defaults: tempo 120, quarter notes, octave 4", "a", {noteFrequency('a', 4)}, {0.5}, false},
      {"either case, blanks anywhere", "t 2 40 O2 L 8 C e4", {c2, e2}, {0.125, 0.25}, false},
      {"a note's own length", "T240o2c2c4c8", {c2, c2, c2}, {0.5, 0.25, 0.125}, false},
      {"MB anywhere in the string", "T240O2 c MB", {c2}, {0.25}, true},
      {"an unknown letter and its number are skipped", "T240O2x12c", {c2}, {0.25}, false},
      {"signs are skipped, the note plays plain", "T240O2c#.e-", {c2, e2}, {0.25, 0.25}, false},
      {"M with another letter is one element", "T240O2MFc", {c2}, {0.25}, false},
      {"a leading number is skipped", "99T240O2c", {c2}, {0.25}, false},
      {"settings out of range are left alone", "T240O2 L0 T999 O7 c", {c2}, {0.25}, false},
      {"a number missing keeps the setting", "T240O3Lg", {g3}, {0.25}, false},
      {"a note length out of range gives the default",
       "T240O2c65c0",
       {c2, c2},
       {0.25, 0.25},
       false},
      {"a huge number neither overflows nor counts", "T240O2c99999999999999", {c2}, {0.25}, false},
      {"nothing at all", "", {}, {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh state for each case, or the tempo and octave of one row would leak into the next.
    MusicState st;
    Parsed p = parse(k.text, st);
    EXPECT_EQ(p.background, k.background);
    ASSERT_EQ(p.hz.size(), k.hz.size());
    for (size_t i = 0; i < p.hz.size(); ++i) {
      EXPECT_FLOAT_EQ(p.hz[i], k.hz[i]);
      EXPECT_NEAR(p.seconds[i], k.seconds[i], 1e-12);
    }
  }
}

TEST(Music, SettingsCarryOverButBackgroundDoesNot) {
  TestRuntime t;
  Console& c = t.console();
  c.playMusic("MB T240 L8 O1");
  // A string of settings alone queues nothing, but its tempo, length and octave are kept for the
  // next one.
  EXPECT_TRUE(t.tones().empty());
  c.playMusic("a");  // no MB: in the foreground, with the settings kept
  // One note makes two entries, the sounding part and its rest.
  ASSERT_EQ(t.tones().size(), 2u);
  EXPECT_NEAR(t.tones()[0].hz, 220.0, 0.01);
  // An eighth at tempo 240 is 0.125 s. Default settings would give 0.5 s, and a background flag
  // carried over would give 0.
  EXPECT_NEAR(t.elapsed(), 0.125, 1e-9);
}

}  // namespace
}  // namespace vx::rt
