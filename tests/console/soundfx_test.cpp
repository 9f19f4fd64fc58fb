// The twelve sound effects, on the tones the test runtime records.
#include "console/soundfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "console_fixture.h"

namespace vx {
namespace {

using testing::RecordedTone;

constexpr double kTick = 1 / 18.2;

class SoundFxTest : public ConsoleTest {
 protected:
  SoundFx fx{con, std};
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
  Standard std{t.console(), mouse};
  SoundFx fx{t.console(), std};
};

struct ToneSpec {
  float hz;
  float ticks;
};

void expectTone(const RecordedTone& got, ToneSpec want) {
  EXPECT_EQ(got.hz, want.hz);
  EXPECT_NEAR(got.seconds, want.ticks * kTick, 1e-9);
}

TEST(SoundFx, EveryEffectPlaysTheTonesOfItsTable) {
  struct Case {
    const char* name;
    void (SoundFx::*effect)();
    size_t count;
    ToneSpec first, last;
    double seconds;  // the sum of the lengths, to the hundredth
  } cases[] = {
      {"GENERATOROFFSOUND", &SoundFx::GENERATOROFFSOUND, 579, {1000, 0.2f}, {120, 0.2f}, 6.36},
      {"GENERATORONSOUND", &SoundFx::GENERATORONSOUND, 579, {37, 0.2f}, {2991, 0.2f}, 6.36},
      {"MACHINERYSOUND", &SoundFx::MACHINERYSOUND, 279, {400, 0.2f}, {70.333328f, 0.2f}, 3.07},
      {"PHASERSOUND", &SoundFx::PHASERSOUND, 181, {300, 0.2f}, {100, 0.2f}, 1.99},
      {"SCANNERSOUND", &SoundFx::SCANNERSOUND, 60, {10000, 0.2f}, {3000, 0.2f}, 0.66},
      {"SHIELDDOWNSOUND", &SoundFx::SHIELDDOWNSOUND, 30, {10000, 0.2f}, {338.33334f, 0.2f}, 0.33},
      {"SHIELDUPSOUND", &SoundFx::SHIELDUPSOUND, 30, {100, 0.2f}, {3038.3333f, 0.2f}, 0.33},
      {"TORPEDOSOUND", &SoundFx::TORPEDOSOUND, 61, {100, 0.2f}, {40, 10}, 1.21},
      {"WHOOPSIREN", &SoundFx::WHOOPSIREN, 303, {900, 0.2f}, {1000, 0.2f}, 3.33},
      {"LRSOUND", &SoundFx::LRSOUND, 3, {60, 2}, {60, 2}, 0.33},
      {"SRSOUND", &SoundFx::SRSOUND, 3, {90, 2}, {90, 2}, 0.33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    (r.fx.*c.effect)();
    const auto& got = r.t.tones();
    ASSERT_EQ(got.size(), c.count);
    expectTone(got.front(), c.first);
    expectTone(got.back(), c.last);
    double sum = 0;
    for (const auto& x : got) sum += x.seconds;
    EXPECT_NEAR(sum, c.seconds, 0.005);
  }
}

TEST_F(SoundFxTest, TorpedoSweepsUpThenEndsInALong40HzTone) {
  fx.TORPEDOSOUND();
  ASSERT_EQ(tones().size(), 61u);
  const ToneSpec begin[] = {{100, 0.2f}, {50, 0.2f}, {38.333332f, 0.2f}};
  const ToneSpec lastStep[] = {{9600, 0.2f}, {4800, 0.2f}, {3205, 0.2f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectTone(tones()[static_cast<size_t>(i)], begin[i]);
    expectTone(tones()[static_cast<size_t>(57 + i)], lastStep[i]);
  }
  expectTone(tones()[60], {40, 10});
  // Back to back; the program is held only until a quarter second is left.
  for (size_t i = 1; i < tones().size(); ++i)
    ASSERT_NEAR(tones()[i].start, tones()[i - 1].start + tones()[i - 1].seconds, 1e-9) << i;
  EXPECT_NEAR(t.elapsed(), soundTime() - 0.25, 1e-6);
}

TEST_F(SoundFxTest, ShieldUpNeverReachesItsLimit) {
  fx.SHIELDUPSOUND();
  auto top = std::max_element(tones().begin(), tones().end(),
                              [](const auto& a, const auto& b) { return a.hz < b.hz; });
  EXPECT_EQ(top->hz, 9100.0f);
}

TEST_F(SoundFxTest, GeneratorSweepsEndOnTheirLastWholeStep) {
  fx.GENERATOROFFSOUND();
  const float off[] = {40, 80, 120};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tones()[576 + i].hz, off[i]);
  fx.GENERATORONSOUND();
  const float on[] = {997, 1994, 2991};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tones()[579 + 576 + i].hz, on[i]);
}

TEST_F(SoundFxTest, ElectronicSoundsDrawTwentyRandomFractions) {
  con.seedRandom(1234);
  fx.ELECTRONICSOUNDS();
  testing::TestRuntime twin;
  twin.console().seedRandom(1234);
  ASSERT_EQ(tones().size(), 20u);
  for (const auto& x : tones()) {
    EXPECT_EQ(x.hz, twin.console().randomFraction() * 2000 + 37);
    EXPECT_GE(x.hz, 37.0f);
    EXPECT_LT(x.hz, 2037.0f);
    EXPECT_NEAR(x.seconds, kTick, 1e-9);
  }
  // Exactly twenty: the generator goes on with the twenty-first.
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
