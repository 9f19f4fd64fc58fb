// The twelve sound effects, on the tones the test runtime records.
#include "console/soundfx.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "console_fixture.h"

namespace vx {
namespace {

using testing::RecordedTone;

constexpr double kTick = 1 / 18.2;

class SoundFxTest : public ConsoleTest {
 protected:
  SoundFx fx{con, standard};
  const std::vector<RecordedTone>& tones() const { return t.tones(); }
  double soundTime() const {
    double s = 0;
    for (const auto& x : tones()) s += x.seconds;
    return s;
  }
};

// A fresh runtime with an effects player, one for each row of a table.
struct Rig {
  testing::TestRuntime t;
  MouseShim mouse{t.console()};
  Standard standard{t.console(), mouse};
  SoundFx fx{t.console(), standard};
};

// FNV-1a (64 bits) over the tones in the order they were queued: for each,
// the four bytes of its frequency and then the four of its length in ticks,
// both as little-endian 32-bit floats.
uint64_t toneChecksum(const std::vector<RecordedTone>& tones) {
  uint64_t h = 14695981039346656037ull;
  auto eat = [&h](float v) {
    auto bits = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (const RecordedTone& t : tones) {
    eat(t.hz);
    eat(static_cast<float>(t.seconds / kTick));
  }
  return h;
}

// The checksums were computed apart from this code, by running each effect's
// loops in 32-bit floats (Python, with f(x) = struct.unpack('<f',
// struct.pack('<f', x))[0]): a sweep starts at F = f(first) and goes on with
// F = f(F + step) while F has not passed the limit; the tones of a step are
// F, f(F / 2), f(f(F / 3) + 5) for the shield and torpedo sounds, F, f(2 * F),
// f(3 * F) for the generators, F, f(f(F / 2) + 37), f(f(F / 3) + 37) for the
// machinery; short tones last f(0.2) ticks; then FNV-1a as above.
TEST(SoundFx, EveryEffectPlaysEveryToneOfItsTable) {
  struct Case {
    const char* name;
    void (SoundFx::*effect)();
    size_t count;
    uint64_t checksum;
    double seconds;  // the sum of the lengths, to the hundredth
  } cases[] = {
      {"GENERATOROFFSOUND", &SoundFx::GENERATOROFFSOUND, 579, 0x25EBBBADD8C240EA, 6.36},
      {"GENERATORONSOUND", &SoundFx::GENERATORONSOUND, 579, 0x9395CBE1D3A8A738, 6.36},
      {"MACHINERYSOUND", &SoundFx::MACHINERYSOUND, 279, 0x98E70ADDF778BFC4, 3.07},
      {"PHASERSOUND", &SoundFx::PHASERSOUND, 181, 0x94D4E2D722DF0717, 1.99},
      {"SCANNERSOUND", &SoundFx::SCANNERSOUND, 60, 0xCC6ED5DDB304C6A5, 0.66},
      {"SHIELDDOWNSOUND", &SoundFx::SHIELDDOWNSOUND, 30, 0xE0DB5AAF11E05CA4, 0.33},
      {"SHIELDUPSOUND", &SoundFx::SHIELDUPSOUND, 30, 0x29859527045793D8, 0.33},
      {"TORPEDOSOUND", &SoundFx::TORPEDOSOUND, 61, 0x65B06D1ED146D34B, 1.21},
      {"WHOOPSIREN", &SoundFx::WHOOPSIREN, 303, 0x0292A84D0248CE88, 3.33},
      {"LRSOUND", &SoundFx::LRSOUND, 3, 0x70949DC8DD6DAC8F, 0.33},
      {"SRSOUND", &SoundFx::SRSOUND, 3, 0x913B0DFAD7CBB0EB, 0.33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    (r.fx.*c.effect)();
    const auto& got = r.t.tones();
    EXPECT_EQ(got.size(), c.count);
    EXPECT_EQ(toneChecksum(got), c.checksum);
    double sum = 0;
    for (const auto& x : got) sum += x.seconds;
    EXPECT_NEAR(sum, c.seconds, 0.005);
  }
}

TEST_F(SoundFxTest, TorpedoTonesPlayBackToBack) {
  fx.TORPEDOSOUND();
  ASSERT_EQ(tones().size(), 61u);
  // Back to back; the program is held only until a quarter second is left.
  for (size_t i = 1; i < tones().size(); ++i)
    ASSERT_NEAR(tones()[i].start, tones()[i - 1].start + tones()[i - 1].seconds, 1e-9) << i;
  EXPECT_NEAR(t.elapsed(), soundTime() - 0.25, 1e-6);
}

// With seed 1234 the runtime's generator draws these fractions, given as
// k / 2^24 (splitmix64 of the seed starts a xorshift64* whose top 24 bits
// make the fraction); each tone is f(f(k / 2^24 * 2000) + 37) for one tick,
// worked apart from this code as above.
TEST_F(SoundFxTest, ElectronicSoundsPlayTwentyRandomTones) {
  struct Draw {
    uint32_t k;
    float hz;
  };
  const Draw draws[] = {
      {16662088, 2023.2756f}, {1133281, 172.09763f},  {5244427, 662.1844f},  {15570113, 1893.102f},
      {6110928, 765.4794f},   {16579079, 2013.3802f}, {2352153, 317.3985f},  {1430955, 207.58313f},
      {10569889, 1297.0289f}, {4420897, 564.01196f},  {12978393, 1584.145f}, {4706161, 598.0181f},
      {12439379, 1519.8895f}, {13127677, 1601.941f},  {2904947, 383.29666f}, {819280, 134.66579f},
      {10944226, 1341.6534f}, {11002821, 1348.6384f}, {6383821, 798.01074f}, {12533239, 1531.0785f},
  };
  testing::TestRuntime twin;
  twin.console().seedRandom(1234);
  for (const Draw& d : draws)
    ASSERT_EQ(twin.console().randomFraction(), static_cast<float>(d.k) / 16777216.0f)
        << "the seeded generator draws another sequence";

  con.seedRandom(1234);
  fx.ELECTRONICSOUNDS();
  ASSERT_EQ(tones().size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones()[i].hz, draws[i].hz);
    EXPECT_NEAR(tones()[i].seconds, kTick, 1e-9);
  }
  // Exactly twenty draws: the generator goes on with the twenty-first.
  EXPECT_EQ(con.randomFraction(), twin.console().randomFraction());
}

TEST(SoundFx, LongAndShortRangeScansSpaceTheirTonesByTheDelay) {
  struct Case {
    const char* name;
    void (SoundFx::*effect)();
    double gap;
  } cases[] = {{"LRSOUND", &SoundFx::LRSOUND, 2}, {"SRSOUND", &SoundFx::SRSOUND, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    (r.fx.*c.effect)();
    ASSERT_EQ(r.t.tones().size(), 3u);
    for (size_t i = 1; i < 3; ++i)
      EXPECT_NEAR(r.t.tones()[i].start - r.t.tones()[i - 1].start, c.gap, 1 / 18.2 + 1e-6);
  }
}

}  // namespace
}  // namespace vx
