// The sound of a real run: the torpedo sound played through SDL's dummy
// driver with the WAV capture on, checked with sox. A square wave fools
// sox's rough frequency (its steep edges count as high frequencies), so the
// capture is low-pass filtered first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/bytes.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The number sox's stat prints after a label.
double statValue(const std::string& stat, const std::string& label) {
  size_t at = stat.find(label);
  if (at == std::string::npos) return -1;
  return std::atof(stat.c_str() + stat.find(':', at) + 1);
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
// the fallback.
INSTANTIATE_TEST_SUITE_P(Drivers, SoundCapture, ::testing::Values("dummy", "nosuchdriver", "alsa"));

TEST_P(SoundCapture, TheTorpedoEndsIn40HzForAboutAHalfSecondAndNothingIsPrinted) {
  fs::path wav = dir_ / "torpedo.wav", err = dir_ / "stderr.txt";
  std::string cmd = "VX_WAV_CAPTURE='" + wav.string() + "' SDL_AUDIODRIVER=" + GetParam() + " '" +
                    VX_SOUND_HOST + "' 2>'" + err.string() + "'";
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

  // The runs of equal samples back from the end of the sound: the last tone
  // is the stretch of half-periods of a 40 Hz wave.
  size_t end = count;
  while (end > 0 && s[end - 1] == 0) --end;
  ASSERT_GT(end, 0u);
  const double halfPeriod = rate / 80.0;
  size_t start = end, i = end;
  while (i > 0) {
    size_t runStart = i - 1;
    while (runStart > 0 && s[runStart - 1] == s[i - 1]) --runStart;
    double length = static_cast<double>(i - runStart);
    if (i != end && (length < halfPeriod - 2 || length > halfPeriod + 2)) break;
    start = runStart;
    i = runStart;
  }
  // The whole run: the sweep before the last tone.
  EXPECT_GT(start, static_cast<size_t>(rate) / 2);

  // sox: from there, with the silence after the sound cut off.
  std::string stat = run("sox '" + wav.string() + "' -n trim " + std::to_string(start) +
                         "s reverse silence 1 1s 0.1% reverse lowpass 60 lowpass 60 stat 2>&1");
  SCOPED_TRACE(stat);
  // From the first whole half-period: up to one half-period short.
  EXPECT_NEAR(statValue(stat, "Length (seconds)"), 10 / 18.2 - 0.006, 0.012);
  EXPECT_NEAR(statValue(stat, "Rough   frequency"), 40, 2);
  // And the sweep before it is no 40 Hz tone.
  std::string sweep = run("sox '" + wav.string() + "' -n trim " + std::to_string(start - 2000) +
                          "s 2000s stat 2>&1");
  EXPECT_GT(statValue(sweep, "Rough   frequency"), 400);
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
