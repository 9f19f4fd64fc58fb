// The title sequence on the test runtime: the picture it leaves, the star
// field over many random draws, the banner's place, and its timing.
#include "kaldron/title_sequence.h"

#include <gtest/gtest.h>

#include "console/mouse_shim.h"
#include "console/soundfx.h"
#include "console/standard.h"
#include "kaldron/banner.h"
#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

struct Title {
  explicit Title(uint32_t seed = 1) { t.console().seedRandom(seed); }
  testing::TestRuntime t;
  MouseShim mouse{t.console()};
  Standard standard{t.console(), mouse};
  SoundFx sound{t.console(), standard};
  TitleSequence title{t.console(), standard, sound};

  int code(int r, int c) const { return t.cell(r, c).ch; }
};

constexpr int kStar = '*';
constexpr int kBlock = 219;

TEST(TitleSequence, LeavesTheShipAtRestAndTheBlinkingHitOnTheTarget) {
  Title s;
  s.title.run();
  auto& t = s.t;
  EXPECT_EQ(s.code(18, 64), 'O');
  EXPECT_EQ(s.code(18, 66), 'O');
  const rt::Cell& hit = t.cell(18, 65);
  EXPECT_EQ(hit.ch, 176);
  EXPECT_EQ(hit.fg, 4);
  EXPECT_TRUE(hit.blink);
  EXPECT_EQ(t.cell(18, 64).fg, 7);
  EXPECT_EQ(t.row(6).substr(63, 3), "<+>");
  for (int r = 7; r <= 17; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s.code(r, 65), ' ');
  }
  // The ship's earlier places are blank again.
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.row(i).substr(static_cast<size_t>(i + 57), 3), "   ");
  }
  EXPECT_EQ(t.row(16).substr(39, 5), "v 0.1");
  EXPECT_EQ(t.console().foreground(), 7);
  EXPECT_EQ(t.console().background(), 0);
  // Six seconds of flight, the torpedo sound's hold, and five seconds of hit.
  EXPECT_GT(t.elapsed(), 11.5);
  EXPECT_LT(t.elapsed(), 12.5);
}

TEST(TitleSequence, StarsStayInTheirAreaAndOffTheTorpedoColumnWhateverTheDraws) {
  for (uint32_t seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE(seed);
    Title s(seed);
    s.title.setUpScreen();
    s.title.drawStars();
    int stars = 0;
    for (int r = 1; r <= rt::kRows; ++r) {
      for (int c = 1; c <= rt::kCols; ++c) {
        if (s.code(r, c) != kStar) continue;
        ++stars;
        EXPECT_LE(r, 23);
        EXPECT_LE(c, 79);
        EXPECT_NE(c, 65);
      }
    }
    // Ten stars, of which two may share a cell.
    EXPECT_GE(stars, 5);
    EXPECT_LE(stars, 10);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(TitleSequence, EachStarTakesItsRowFirstThenAColumnDrawnAgainWhile65) {
  // A twin runtime on the same seed draws the same numbers: row, then
  // columns until one is not 65. Over these seeds some column draw hits 65.
  int redraws = 0;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    Title s(seed);
    s.title.setUpScreen();
    s.title.drawStars();
    Title twin(seed);
    std::string expected(rt::kRows * rt::kCols, ' ');
    for (int i = 0; i < 10; ++i) {
      int row = twin.standard.INTRND(23);
      int col = twin.standard.INTRND(79);
      for (; col == 65; col = twin.standard.INTRND(79)) ++redraws;
      expected[static_cast<size_t>((row - 1) * rt::kCols + col - 1)] = '*';
    }
    for (int r = 1; r <= rt::kRows; ++r)
      EXPECT_EQ(s.t.row(r), expected.substr(static_cast<size_t>((r - 1) * rt::kCols), rt::kCols))
          << "row " << r;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(redraws, 0);
}

TEST(TitleSequence, BannerBandsLieInTheirRowsAndCoverWhatIsBeneath) {
  const auto& bands = bannerBands();
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].firstRow, 4);
  EXPECT_EQ(bands[0].column, 10);
  EXPECT_EQ(bands[1].firstRow, 10);
  EXPECT_EQ(bands[1].column, 5);

  Title s;
  s.title.setUpScreen();
  auto& con = s.t.console();
  for (int r : {4, 8, 10, 14}) {
    con.locate(r, 12);
    con.print("*");  // under a band
    con.locate(r, 75);
    con.print("*");  // right of a band
  }
  s.title.drawBanner();
  for (const BannerBand& band : bands) {
    size_t width = band.rows[0].size();
    EXPECT_LT(band.column + static_cast<int>(width) - 1, 60);
    for (size_t i = 0; i < band.rows.size(); ++i) {
      int r = band.firstRow + static_cast<int>(i);
      SCOPED_TRACE(r);
      EXPECT_EQ(band.rows[i].size(), width);
      EXPECT_EQ(s.t.row(r).substr(static_cast<size_t>(band.column - 1), width), band.rows[i]);
      for (char ch : band.rows[i]) EXPECT_TRUE(ch == ' ' || static_cast<uint8_t>(ch) == kBlock);
      EXPECT_NE(band.rows[i].find('\xdb'), std::string::npos);
    }
  }
  for (int r : {4, 8, 10, 14}) {
    SCOPED_TRACE(r);
    EXPECT_NE(s.code(r, 12), kStar);
    EXPECT_EQ(s.code(r, 75), kStar);
  }
  // Nothing of the banner between the bands, above or below them.
  for (int r : {3, 9, 15}) EXPECT_EQ(s.t.row(r), std::string(80, ' '));
}

}  // namespace
}  // namespace vx
