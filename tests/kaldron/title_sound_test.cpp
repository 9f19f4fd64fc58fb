// The sound of the title sequence: the tune, the torpedo sound behind it, and
// the tune again an octave higher, in that order on the one tone queue.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/mouse_shim.h"
#include "console/soundfx.h"
#include "console/standard.h"
#include "kaldron/title_sequence.h"
#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

// The notes of the tune as (letter, length) pairs; no length is an eighth.
struct Note {
  char letter;
  int length;
};

std::vector<Note> tuneNotes() {
  std::vector<Note> half = {{'e', 8}, {'g', 4}, {'e', 8}, {'a', 4}, {'e', 8}, {'g', 4},
                            {'e', 8}, {'a', 4}, {'d', 4}, {'c', 4}, {'e', 2}};
  std::vector<Note> all = half;
  all.insert(all.end(), half.begin(), half.end());
  return all;
}

double frequency(char letter, int octave) {
  int k = letter == 'c'   ? -33
          : letter == 'd' ? -31
          : letter == 'e' ? -29
          : letter == 'g' ? -26
                          : -24;
  return 440.0 * std::pow(2.0, (12.0 * octave + k) / 12.0);
}

TEST(TitleSound, TuneThenTorpedoThenTheTuneAnOctaveHigher) {
  testing::TestRuntime t;
  MouseShim mouse(t.console());
  Standard standard(t.console(), mouse);
  SoundFx sound(t.console(), standard);
  TitleSequence(t.console(), standard, sound).run();

  std::vector<testing::RecordedTone> heard;
  for (const auto& tone : t.tones())
    if (tone.hz > 0) heard.push_back(tone);
  const std::vector<Note> notes = tuneNotes();
  ASSERT_EQ(heard.size(), notes.size() + 61 + notes.size());

  // A quarter note lasts 0.25 s at this tempo and sounds for seven eighths.
  auto checkTune = [&](size_t first, int octave) {
    for (size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& tone = heard[first + i];
      EXPECT_NEAR(tone.hz, frequency(notes[i].letter, octave), 0.01);
      EXPECT_NEAR(tone.seconds, 1.0 / notes[i].length * 7.0 / 8.0, 1e-6);
    }
  };
  {
    SCOPED_TRACE("first run");
    checkTune(0, 1);
  }
  EXPECT_NEAR(heard[0].start, 0.0, 0.01);

  const size_t torpedo = notes.size();
  EXPECT_FLOAT_EQ(heard[torpedo].hz, 100.0f);
  EXPECT_FLOAT_EQ(heard[torpedo + 1].hz, 50.0f);
  EXPECT_NEAR(heard[torpedo + 2].hz, 38.333332, 1e-4);
  EXPECT_FLOAT_EQ(heard[torpedo + 60].hz, 40.0f);
  // Fired once the ship has flown for six delays of a second (each of them a
  // clock tick longer at most), after the tune's five seconds.
  EXPECT_GE(heard[torpedo].start, 6.0);
  EXPECT_LE(heard[torpedo].start, 6.0 + 6 / 18.2);

  const size_t second = torpedo + 61;
  {
    SCOPED_TRACE("second run");
    checkTune(second, 2);
  }
  // Straight behind the torpedo sound.
  const auto& last = heard[torpedo + 60];
  EXPECT_NEAR(heard[second].start, last.start + last.seconds, 1e-6);
  // No beep or other tone besides.
  EXPECT_EQ(t.tones().size(), 2 * 2 * notes.size() + 61);
}

}  // namespace
}  // namespace vx
