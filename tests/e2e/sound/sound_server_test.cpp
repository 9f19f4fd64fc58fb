// What a listener hears of KALDRON's title: the program in a real terminal
// plays through SDL's PulseAudio driver to the test run's own sound server,
// and the server's recording is measured: the tune in octave 1, the torpedo
// sound, and the tune again an octave higher; and none of it while the
// terminal is too small to show the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/services.h"
#include "tests/support/sound_analysis.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

using sound::Span;

// A note of the tune: its letter and its length (8 an eighth, 4 a quarter,
// 2 a half).
struct Note {
  char letter;
  int length;
};

// "eg4ea4 eg4ea4 d4c4e2" twice, with eighth notes where no length is given.
std::vector<Note> tune() {
  const std::vector<Note> half = {{'e', 8}, {'g', 4}, {'e', 8}, {'a', 4}, {'e', 8}, {'g', 4},
                                  {'e', 8}, {'a', 4}, {'d', 4}, {'c', 4}, {'e', 2}};
  std::vector<Note> notes = half;
  notes.insert(notes.end(), half.begin(), half.end());
  return notes;
}

// The notes' frequencies in octave 1; octave 2 doubles them.
double octaveOne(char letter) {
  switch (letter) {
    case 'c':
      return 130.81;
    case 'd':
      return 146.83;
    case 'e':
      return 164.81;
    case 'g':
      return 196.00;
    case 'a':
      return 220.00;
  }
  return 0;
}

// At 240 quarter notes a minute a quarter lasts 0.25 s; a note sounds for
// seven eighths of its length.
double sounding(const Note& n) {
  return 7.0 / 8 * (4.0 / n.length) * 0.25;
}

// KALDRON's environment for playing to the server's recorded sink.
std::map<std::string, std::string> recorded(const SoundServer& server) {
  return {{"SDL_AUDIODRIVER", "pulseaudio"},
          {"PULSE_SERVER", server.server},
          {"PULSE_SINK", server.sink}};
}

// Checks one run of the tune, given the stretch of sound of each note.
void expectTune(const std::string& wav, const std::vector<Span>& notes, int octave) {
  const int rate = Recording::kRate;
  const std::vector<Note> expected = tune();
  ASSERT_EQ(notes.size(), expected.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1) + ": " + expected[i].letter);
    const double hz = octaveOne(expected[i].letter) * (octave == 2 ? 2 : 1);
    EXPECT_NEAR(sound::toneFrequency(wav, rate, notes[i], hz), hz, hz * 0.005);
    EXPECT_NEAR(static_cast<double>(notes[i].size()) / rate, sounding(expected[i]), 0.003);
  }
  // From its first note's start to its last note's end: five seconds but
  // the silent last eighth of the last note.
  const double length = static_cast<double>(notes.back().end - notes.front().start) / rate;
  EXPECT_NEAR(length, 5.0, 5.0 * 0.02);
}

TEST(SoundServerE2E, TheTitleSoundsTheTuneTheTorpedoAndTheTuneAnOctaveHigher) {
  std::string why;
  auto server = SoundServer::fromEnvironment(why);
  ASSERT_TRUE(server) << why;

  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  const std::string raw = s.folder() + "/../title.raw", wav = s.folder() + "/../title.wav";
  Recording recording(*server, raw);
  ASSERT_TRUE(recording.started()) << "parec records nothing from " << server->monitor;
  s.start("KALDRON", {}, recorded(*server));

  // The title ends with the second run of the tune still playing; it is
  // over once half a second of silence has followed the instructions offer.
  ASSERT_TRUE(s.waitForRow(22, "Do you want Instructions (y or n)?", 30)) << describeScreen(s);
  const size_t offered = recording.samples().size();
  const size_t quiet = Recording::kRate / 2;
  bool over = TmuxSession::waitUntil([&] {
    auto samples = recording.samples();
    if (samples.size() < offered + quiet) return false;
    for (size_t i = samples.size() - quiet; i < samples.size(); ++i)
      if (samples[i] != 0) return false;
    return true;
  });
  recording.stop();
  EXPECT_TRUE(over) << "the sound did not end";
  s.sendKeys({"F10"});
  EXPECT_EQ(s.waitForExit(), 0);

  const std::vector<int16_t> samples = recording.samples();
  ASSERT_TRUE(sound::rawToWav(raw, wav, Recording::kRate));
  std::vector<Span> sounds = sound::soundsOf(samples);
  // The tune's 22 notes; the torpedo sound with the second run's first note
  // right behind it; that run's other 21 notes.
  ASSERT_EQ(sounds.size(), 44u) << "stretches of sound in the recording";

  std::vector<Span> first(sounds.begin(), sounds.begin() + 22);
  expectTune(wav, first, 1);

  const Span joined = sounds[22];
  const size_t secondStart = sound::toneStart(samples, joined.end, Recording::kRate, 2 * 164.81);
  sound::expectTorpedo(samples, wav, Recording::kRate, {joined.start, secondStart});

  std::vector<Span> second{{secondStart, joined.end}};
  second.insert(second.end(), sounds.begin() + 23, sounds.end());
  expectTune(wav, second, 2);
}

TEST(SoundServerE2E, ATerminalTooSmallAtTheStartHoldsTheTitleUntilItIsLargeEnough) {
  std::string why;
  auto server = SoundServer::fromEnvironment(why);
  ASSERT_TRUE(server) << why;

  TmuxSession s;
  s.addProgram("KALDRON");
  const std::string raw = s.folder() + "/../title.raw";
  Recording recording(*server, raw);
  ASSERT_TRUE(recording.started()) << "parec records nothing from " << server->monitor;
  s.setStartSize(80, 24);
  s.start("KALDRON", {}, recorded(*server));
  ASSERT_TRUE(s.waitForRow(2, "F10 ends the program.")) << describeScreen(s);
  // Two seconds of the recording while the notice shows: the tune would have
  // begun within them, and the ship moved on twice.
  const size_t noticed = recording.samples().size();
  ASSERT_TRUE(TmuxSession::waitUntil(
      [&] { return recording.samples().size() >= noticed + 2 * Recording::kRate; }));
  const std::vector<int16_t> held = recording.samples();
  EXPECT_TRUE(sound::soundsOf(held).empty()) << "sound while the terminal was too small";

  s.resize(80, 25);
  // The title from its first frame: the ship at the top right, where it
  // stays for its first second.
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    const std::string top = s.row(1);
    return top.size() >= 61 && top.substr(58, 3) == "<+>";
  })) << describeScreen(s);
  // The tune's first note, after the wait.
  std::vector<Span> sounds;
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    const std::vector<int16_t> samples = recording.samples();
    sounds = sound::soundsOf(samples);
    return !sounds.empty() && sounds[0].end < samples.size();
  })) << "no sound after the terminal was made large enough";
  EXPECT_GE(sounds[0].start, held.size());
  // The tune's first note, an eighth e: it sounds for seven eighths of 0.125 s.
  EXPECT_NEAR(static_cast<double>(sounds[0].size()) / Recording::kRate, sounding({'e', 8}), 0.003);
  recording.stop();
  const std::string wav = s.folder() + "/../title.wav";
  ASSERT_TRUE(sound::rawToWav(raw, wav, Recording::kRate));
  EXPECT_NEAR(sound::toneFrequency(wav, Recording::kRate, sounds[0], 164.81), 164.81,
              164.81 * 0.005);
  s.sendKeys({"F10"});
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace vx::e2e
