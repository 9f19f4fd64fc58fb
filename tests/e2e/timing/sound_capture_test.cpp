// The WAV capture of a run without a sound device: the torpedo sound played
// on SDL's dummy driver (asked for, or fallen back to), its capture checked
// field by field and with sox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "tests/support/sound_analysis.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SoundCapture : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx_sound_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// With the dummy driver asked for; with a driver that does not exist (the
// runtime then falls back to the dummy driver itself); and with ALSA, which
// on a machine without a sound card fails loudly on standard error before
// the fallback. ALSA is given an empty configuration, so that it knows no
// card: otherwise a sound server (the test run's own, say) may be its
// default device.
INSTANTIATE_TEST_SUITE_P(Drivers, SoundCapture, ::testing::Values("dummy", "nosuchdriver", "alsa"));

TEST_P(SoundCapture, TheCaptureHoldsTheWholeTorpedoSoundAndNothingIsPrinted) {
  fs::path wav = dir_ / "torpedo.wav", err = dir_ / "stderr.txt", alsa = dir_ / "alsa.conf";
  std::ofstream(alsa).close();
  std::string cmd = "VX_WAV_CAPTURE='" + wav.string() + "' SDL_AUDIODRIVER=" + GetParam() +
                    " ALSA_CONFIG_PATH='" + alsa.string() + "' '" + VX_SOUND_HOST + "' 2>'" +
                    err.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(readFile(err), "");

  // The header, field by field.
  std::string bytes = readFile(wav);
  ASSERT_GT(bytes.size(), 44u);
  vx::rt::ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  r.i32();
  EXPECT_EQ(static_cast<size_t>(r.i32()), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  for (int i = 0; i < 3; ++i) r.i32();
  EXPECT_EQ(r.i16(), 1);  // PCM
  EXPECT_EQ(r.i16(), 1);  // mono
  const int rate = r.i32();
  r.i32();
  r.i16();
  EXPECT_EQ(r.i16(), 16);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  r.i32();
  const size_t count = static_cast<size_t>(r.i32()) / 2;
  ASSERT_EQ(count, (bytes.size() - 44) / 2);
  std::vector<int16_t> s(count);
  for (auto& v : s) v = r.i16();

  // All of it, and nothing else.
  auto sounds = vx::e2e::sound::soundsOf(s);
  ASSERT_EQ(sounds.size(), 1u);
  vx::e2e::sound::expectTorpedo(s, wav.string(), rate, sounds[0]);
}

// The samples of a capture, after its 44-byte header.
std::vector<int16_t> samplesOf(const std::string& bytes) {
  std::vector<int16_t> s;
  if (bytes.size() < 44) return s;
  vx::rt::ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()) + 44, bytes.size() - 44);
  for (size_t i = 0; i < (bytes.size() - 44) / 2; ++i) s.push_back(r.i16());
  return s;
}

// A stretch of sound or of silence in a capture.
struct Stretch {
  bool sound;
  size_t start, length;
};

std::vector<Stretch> stretchesOf(const std::vector<int16_t>& s) {
  std::vector<Stretch> out;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool sound = s[i] != 0;
    if (out.empty() || out.back().sound != sound) out.push_back({sound, i, 0});
    ++out.back().length;
  }
  return out;
}

// The tone sounding over a stretch, from the length of its first whole
// half-period.
double hertzOver(const std::vector<int16_t>& s, const Stretch& st, int rate) {
  size_t i = st.start;
  while (i < st.start + st.length && s[i] == s[st.start]) ++i;
  size_t j = i;
  while (j < st.start + st.length && s[j] == s[i]) ++j;
  return rate / (2.0 * static_cast<double>(j - i));
}

// A second of silence between two tones: the device sleeps through it (its
// callback stops), and the capture holds that second as silence all the
// same, so that the second tone starts where it sounded; the tone after it
// wakes the device and sounds in full.
TEST_F(SoundCapture, TheDeviceSleepsThroughSilenceAndTheCaptureKeepsItsLength) {
  fs::path wav = dir_ / "tones.wav", times = dir_ / "times.txt";
  std::string cmd = "VX_WAV_CAPTURE='" + wav.string() + "' SDL_AUDIODRIVER=dummy '" +
                    VX_SOUND_HOST + "' tones >'" + times.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  double played[2] = {0, 0};
  {
    std::ifstream t(times);
    std::string hz;
    for (double& p : played) t >> hz >> p;
  }
  const std::vector<int16_t> s = samplesOf(readFile(wav));
  constexpr int kRate = 44100;
  std::vector<Stretch> sounds;
  size_t silenceBetween = 0;
  for (const Stretch& st : stretchesOf(s)) {
    if (st.sound)
      sounds.push_back(st);
    else if (sounds.size() == 1)
      silenceBetween = st.length;
  }
  ASSERT_EQ(sounds.size(), 2u);
  // 0.2 s each: 8820 samples.
  EXPECT_EQ(sounds[0].length, 8820u);
  EXPECT_EQ(sounds[1].length, 8820u);
  EXPECT_NEAR(hertzOver(s, sounds[0], kRate), 440, 5);
  EXPECT_NEAR(hertzOver(s, sounds[1], kRate), 880, 10);
  // The second tone was played a little over 1.2 s after the first.
  EXPECT_NEAR(static_cast<double>(silenceBetween) / kRate, played[1] - played[0] - 0.2, 0.010);
}

// The clock the programs read moves in ticks of 1/18.2 s, and DELAY of 1 s
// waits from the tick it reads until the clock reaches that tick's value
// plus 1 s: the 19th tick after it. A DELAY begun anywhere in a tick so ends
// 18 to 19 ticks later; one begun right as a tick begins (as the one after
// another DELAY), 19 ticks later.
constexpr double kTick = 1 / 18.2;
constexpr double kTolerance = 0.010;

// SRSOUND: 90 Hz for 2 ticks, DELAY 1 s, again, DELAY 1 s, again. The device
// sleeps in each DELAY.
TEST_F(SoundCapture, SrsoundsTonesStartInTheCaptureWhereTheySounded) {
  fs::path wav = dir_ / "srsound.wav";
  std::string cmd =
      "VX_WAV_CAPTURE='" + wav.string() + "' SDL_AUDIODRIVER=dummy '" + VX_SOUND_HOST + "' srsound";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::vector<int16_t> s = samplesOf(readFile(wav));
  constexpr double kRate = 44100;
  const auto sounds = vx::e2e::sound::soundsOf(s);
  ASSERT_EQ(sounds.size(), 3u);
  for (const auto& tone : sounds) EXPECT_NEAR(tone.size() / kRate, 2 * kTick, 0.001);
  const double first = (sounds[1].start - sounds[0].start) / kRate;
  const double second = (sounds[2].start - sounds[1].start) / kRate;
  EXPECT_GE(first, 18 * kTick - kTolerance);
  EXPECT_LE(first, 19 * kTick + kTolerance);
  EXPECT_NEAR(second, 19 * kTick, kTolerance);
}

// The title: the tune (five seconds) begins, then the ship flies for six
// DELAYs of 1 s (113 to 114 ticks in all), and the torpedo sound (61 tones,
// 22 ticks) begins as it ends; the second run of the tune follows it at
// once and lasts five seconds, less the silent last eighth of its last half
// note. The device sleeps between the tune and the torpedo sound.
TEST_F(SoundCapture, TheTitlesTorpedoSoundAndSecondTuneStartInTheCaptureWhereTheySounded) {
  vx::e2e::TmuxSession t;
  t.addProgram("KALDRON");
  t.addStandIn("VX");
  const std::string wav = (dir_ / "title.wav").string();
  t.start("KALDRON", {}, {{"SDL_AUDIODRIVER", "dummy"}, {"VX_WAV_CAPTURE", wav}});
  ASSERT_TRUE(t.waitForRow(22, "Do you want Instructions (y or n)?", 30))
      << vx::e2e::describeScreen(t);
  // The tune's 22 notes; the torpedo sound with the second run's first note
  // right behind it; that run's other 21 notes, each followed by silence.
  auto whole = [&] {
    const auto s = samplesOf(readFile(wav));
    const auto sounds = vx::e2e::sound::soundsOf(s);
    return sounds.size() == 44 && s.size() > sounds.back().end;
  };
  EXPECT_TRUE(vx::e2e::TmuxSession::waitUntil(whole));
  t.sendKeys({"F10"});
  EXPECT_EQ(t.waitForExit(), 0);

  const std::vector<int16_t> s = samplesOf(readFile(wav));
  constexpr int kRate = 44100;
  const auto sounds = vx::e2e::sound::soundsOf(s);
  ASSERT_EQ(sounds.size(), 44u);
  const size_t tune = sounds[0].start, torpedo = sounds[22].start;
  const size_t again = vx::e2e::sound::toneStart(s, sounds[22].end, kRate, 2 * 164.81);
  const double toTorpedo = static_cast<double>(torpedo - tune) / kRate;
  EXPECT_GE(toTorpedo, 113 * kTick - kTolerance);
  EXPECT_LE(toTorpedo, 114 * kTick + kTolerance);
  EXPECT_NEAR(static_cast<double>(again - torpedo) / kRate, 22 * kTick, kTolerance);
  EXPECT_NEAR(static_cast<double>(sounds.back().end - again) / kRate, 5.0 - 0.5 / 8, kTolerance);
}

}  // namespace
