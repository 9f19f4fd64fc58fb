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
#include "tests/e2e/sound/sound_analysis.h"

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
// callback stops, so the capture, which holds every sample it rendered,
// holds far less than a second of silence), and the tone after it wakes the
// device and sounds in full.
TEST_F(SoundCapture, TheDeviceSleepsThroughSilenceAndWakesForTheNextToneInFull) {
  fs::path wav = dir_ / "tones.wav";
  std::string cmd = "VX_WAV_CAPTURE='" + wav.string() + "' SDL_AUDIODRIVER=dummy '" +
                    VX_SOUND_HOST + "' tones >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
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
  EXPECT_GT(silenceBetween, 0u);
  EXPECT_LT(silenceBetween, static_cast<size_t>(kRate) / 4);
}

}  // namespace
