// The square-wave voice of the audio device, its ring and the WAV capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/audio/sound_capture.h"
#include "runtime/audio/square_synth.h"
#include "runtime/audio/wav_writer.h"
#include "runtime/bytes.h"
#include "tests/support/scratch_dir.h"

namespace vx::rt {
namespace {

constexpr int kRate = 44100;

std::vector<int16_t> render(SquareSynth& s, ToneRing& ring, size_t n) {
  std::vector<int16_t> out(n);
  // In device-sized pieces, as the callback asks for them.
  for (size_t i = 0; i < n; i += 512) s.render(out.data() + i, std::min<size_t>(512, n - i), ring);
  return out;
}

TEST(SquareSynth, ZeroCrossingsOfARenderedToneGiveItsFrequency) {
  for (float hz : {37.0f, 40.0f, 38.333332f, 440.0f, 1000.0f, 3205.0f, 9600.0f, 20000.0f}) {
    SCOPED_TRACE(hz);
    SquareSynth s(kRate);
    ToneRing ring;
    ring.push({hz, 4.0});
    std::vector<int16_t> out = render(s, ring, 4 * kRate);
    // Rising crossings: from the first to the last, whole periods.
    std::vector<size_t> rising;
    for (size_t i = 1; i < out.size(); ++i)
      if (out[i - 1] < 0 && out[i] > 0) rising.push_back(i);
    ASSERT_GE(rising.size(), 2u);
    double measured = static_cast<double>(rising.size() - 1) * kRate /
                      static_cast<double>(rising.back() - rising.front());
    // Exact to the sample: the span between the crossings is off by less
    // than one sample.
    double span = static_cast<double>(rising.back() - rising.front());
    EXPECT_NEAR(measured, hz, measured / span);
    // And the voice is a square wave: only its two levels.
    for (int16_t v : out) ASSERT_TRUE(v == 6000 || v == -6000);
  }
}

TEST(SquareSynth, ToneBoundariesFollowTheRunningTotalSoNothingDrifts) {
  SquareSynth s(kRate);
  ToneRing ring;
  const double shortTone = 0.2 / 18.2;  // 484.6 samples each
  for (int i = 0; i < 60; ++i) ring.push({i % 2 ? 3000.0f : 0.0f, shortTone});
  ring.push({40.0f, 10 / 18.2});
  std::vector<int16_t> out = render(s, ring, 2 * kRate);
  // Every tone ends on the sample nearest the sum of the lengths before it:
  // the silent ones are runs of zeros between those boundaries.
  for (int i = 0; i < 60; i += 2) {
    SCOPED_TRACE(i);
    auto from = std::llround(i * shortTone * kRate), to = std::llround((i + 1) * shortTone * kRate);
    EXPECT_EQ(out[static_cast<size_t>(from)], 0);
    EXPECT_EQ(out[static_cast<size_t>(to - 1)], 0);
    EXPECT_NE(out[static_cast<size_t>(to)], 0);
  }
  size_t last = out.size();
  while (last > 0 && out[last - 1] == 0) --last;
  EXPECT_EQ(static_cast<long long>(last), std::llround((60 * shortTone + 10 / 18.2) * kRate));
  EXPECT_NE(std::llround(60 * shortTone * kRate), 60 * std::llround(shortTone * kRate));
}

TEST(SquareSynth, ATonePlayedAfterSilenceStartsWhereTheOutputStands) {
  SquareSynth s(kRate);
  ToneRing ring;
  ring.push({1000.0f, 0.01});
  render(s, ring, 2048);  // the tone, then silence
  ring.push({1000.0f, 0.01});
  std::vector<int16_t> out = render(s, ring, 1024);
  EXPECT_EQ(out[0], 6000);  // a fresh wave from its top
  EXPECT_NE(out[440], 0);   // 441 samples long
  EXPECT_EQ(out[441], 0);
  EXPECT_EQ(s.position(), 2048 + 1024);
}

TEST(SquareSynth, FrequenciesItCannotCarrySoundAsSilenceForTheirLength) {
  for (float hz : {0.0f, -50.0f, 22050.0f, 32767.0f, std::nanf("")}) {
    SCOPED_TRACE(hz);
    SquareSynth s(kRate);
    ToneRing ring;
    ring.push({hz, 0.1});
    ring.push({441.0f, 0.1});
    std::vector<int16_t> out = render(s, ring, 8820);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4409], 0);
    EXPECT_EQ(out[4410], 6000);
  }
}

TEST(SquareSynth, SilenceEndsTheToneNowSounding) {
  SquareSynth s(kRate);
  ToneRing ring;
  ring.push({441.0f, 10.0});
  render(s, ring, 100);
  s.silence();
  std::vector<int16_t> out = render(s, ring, 100);
  EXPECT_EQ(out, std::vector<int16_t>(100, 0));
}

TEST(SpscRing, HoldsItsCapacityAcrossTheWrapAndSkipsToAMark) {
  SpscRing<int, 8> ring;
  int v = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(ring.push(round * 10 + i));
    EXPECT_FALSE(ring.push(99));
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(ring.pop(v));
      EXPECT_EQ(v, round * 10 + i);
    }
    EXPECT_FALSE(ring.pop(v));
  }
  ring.push(1);
  ring.push(2);
  size_t mark = ring.pushedCount();
  ring.push(3);
  ring.skipTo(mark);
  ASSERT_TRUE(ring.pop(v));
  EXPECT_EQ(v, 3);
  ring.skipTo(mark);  // a mark already passed moves nothing
  EXPECT_FALSE(ring.pop(v));
}

TEST(WavWriter, WritesAMonoPcmHeaderFieldByFieldAndKeepsItsSizesCurrent) {
  testing::ScratchDir dir;
  WavWriter w;
  ASSERT_TRUE(w.open("cap.wav", 44100));
  const int16_t samples[] = {1, -2, 32767};
  w.append(samples, 3);
  // Whole before it is closed.
  std::string bytes = dir.read("cap.wav");
  w.append(samples, 1);
  w.close();
  std::string closed = dir.read("cap.wav");
  ASSERT_EQ(bytes.size(), 50u);
  ASSERT_EQ(closed.size(), 52u);
  for (const std::string* b : {&bytes, &closed}) {
    ByteReader r(reinterpret_cast<const uint8_t*>(b->data()), b->size());
    uint32_t data = static_cast<uint32_t>(b->size() - 44);
    EXPECT_EQ(b->substr(0, 4), "RIFF");
    r.i32();
    EXPECT_EQ(b->substr(8, 8), "WAVEfmt ");
    ByteReader f(reinterpret_cast<const uint8_t*>(b->data()) + 4, b->size() - 4);
    EXPECT_EQ(static_cast<uint32_t>(f.i32()), 36 + data);
    f.i32();
    f.i32();
    EXPECT_EQ(f.i32(), 16);
    EXPECT_EQ(f.i16(), 1);      // PCM
    EXPECT_EQ(f.i16(), 1);      // mono
    EXPECT_EQ(f.i32(), 44100);  // samples a second
    EXPECT_EQ(f.i32(), 88200);  // bytes a second
    EXPECT_EQ(f.i16(), 2);      // bytes a sample
    EXPECT_EQ(f.i16(), 16);     // bits a sample
    EXPECT_EQ(b->substr(36, 4), "data");
    f.i32();
    EXPECT_EQ(static_cast<uint32_t>(f.i32()), data);
    EXPECT_EQ(f.i16(), 1);
    EXPECT_EQ(f.i16(), -2);
    EXPECT_EQ(f.i16(), 32767);
  }
}

// The samples of a WAV file after its 44-byte header.
std::vector<int16_t> wavSamples(const std::string& bytes) {
  std::vector<int16_t> s;
  if (bytes.size() < 44) return s;
  ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()) + 44, bytes.size() - 44);
  for (size_t i = 0; i < (bytes.size() - 44) / 2; ++i) s.push_back(r.i16());
  return s;
}

TEST(CaptureTimeline, AsleepTheDeviceLeavesSilenceOfTheSleepsLengthOnTheClock) {
  testing::ScratchDir dir;
  SoundCapture c;
  // 1000 samples a second from the moment 100 s.
  ASSERT_TRUE(c.open("cap.wav", 1000, 100.0));
  const int16_t a[] = {5, 6, 7}, b[] = {8, 9}, one[] = {1}, last[] = {4};
  c.add(a, 3);        // up to 100.003 s
  c.resume(100.010);  // slept: 7 zeros
  c.add(b, 2);        // up to 100.012 s
  c.resume(100.011);  // rendered ahead of the clock: nothing
  c.add(one, 1);      // up to 100.013 s
  c.resume(130.0);    // a long sleep, past many writes' worth
  c.add(last, 1);
  c.finish();

  const std::vector<int16_t> s = wavSamples(dir.read("cap.wav"));
  ASSERT_EQ(s.size(), 30001u);
  const std::vector<int16_t> head(s.begin(), s.begin() + 13);
  EXPECT_EQ(head, (std::vector<int16_t>{5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 8, 9, 1}));
  EXPECT_EQ(std::count(s.begin() + 13, s.end() - 1, int16_t{0}), 30000 - 13);
  EXPECT_EQ(s.back(), 4);
}

}  // namespace
}  // namespace vx::rt
