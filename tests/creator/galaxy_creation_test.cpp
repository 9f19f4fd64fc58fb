// The galaxy creation and the fleet naming.
#include <gtest/gtest.h>

#include <cmath>

#include "creator_fixture.h"
#include "runtime/rounding.h"

namespace vx::testing {
namespace {

using CreatorGalaxy = CreatorTest;
using CreatorFleets = CreatorTest;

TEST_F(CreatorGalaxy, CreatesTheArraysAtTheirBoundsWithNoDeviceFitted) {
  // Three different sizes, so that a bound taken from the wrong one shows up.
  makeGalaxy(12, 3, 5);
  const GameState& s = c->state();
  EXPECT_EQ(s.LOCATION.ubound1(), 12);
  EXPECT_EQ(s.LOCATION.ubound2(), 12);
  EXPECT_EQ(s.FLEET.ubound(), 3);
  EXPECT_EQ(s.SHIP.ubound(), 5);
  EXPECT_EQ(s.MESSAGE.ubound(), 5);
  for (const auto* a : {&s.STATUS, &s.CONTROL, &s.DAMGE}) {
    EXPECT_EQ(a->ubound1(), 5);
    EXPECT_EQ(a->ubound2(), 39);
  }
  for (const auto* a : {&s.DISTANCE, &s.DIRECTION}) {
    EXPECT_EQ(a->ubound1(), 5);
    EXPECT_EQ(a->ubound2(), 5);
  }
  for (int i = 0; i <= 5; ++i)
    for (int d = 0; d <= 39; ++d) {
      // -1 stands for a device that is not fitted; row 0 and column 0 are outside the ships and
      // devices in use and stay 0.
      int16_t expected = (i == 0 || d == 0) ? 0 : -1;
      ASSERT_EQ(s.STATUS(i, d), expected) << i << "," << d;
      ASSERT_EQ(s.CONTROL(i, d), expected) << i << "," << d;
      ASSERT_EQ(s.DAMGE(i, d), 0);
    }
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(s.SHIP(i), SHIPS{});
    EXPECT_EQ(s.SHIP(i).SHIPNAME.bytes()[0], 0) << "records are zero bytes, not blanks";
  }
  EXPECT_EQ(s.TOTPLAYERNUM, 1);
  ASSERT_EQ(s.PLAYERNAME.ubound(), 1);
  EXPECT_EQ(s.PLAYERNAME(0), "");
  EXPECT_EQ(s.PLAYERNAME(1), "Creator");
}

TEST_F(CreatorGalaxy, PlacesTheStarsInTheOrderOfTheDraws) {
  makeGalaxy(10, 1, 1);
  // The same generator, drawn in the order quadrant X, quadrant Y, sector X,
  // sector Y for each star.
  TestRuntime same;
  // The fixture seeds the creator's console with the same number. A draw made in the set-up before
  // the stars would shift the whole sequence and fail this test.
  same.console().seedRandom(1234);
  Array2<std::string> expected;
  expected.dim(10, 10);
  // There are as many stars as quadrants, 10 * 10.
  for (int star = 0; star < 100; ++star) {
    auto qx = static_cast<int>(std::floor(10 * same.console().randomFraction())) + 1;
    auto qy = static_cast<int>(std::floor(10 * same.console().randomFraction())) + 1;
    // The fraction is below 1, so the sector coordinates run from 1 to just under 10 and can round
    // up to 10.
    float sx = same.console().randomFraction() * 9.0f + 1.0f;
    float sy = same.console().randomFraction() * 9.0f + 1.0f;
    // One number from 1 to 100 holds both sector coordinates: 4.2 and 7.6 give 3 * 10 + 8 = 38,
    // and the largest is 9 * 10 + 10 = 100. Halves go to the even neighbour, so a coordinate of
    // 3.5 gives round(2.5) = 2 for the tens.
    auto code = static_cast<int>(rt::roundHalfEven(sx - 1.0f) * 10 + rt::roundHalfEven(sy));
    // Each star adds two bytes to its quadrant's string, the marker 0xFF and then the sector
    // number. Stars sharing a quadrant stand in the order they were drawn.
    expected(qx, qy) += std::string{'\xff', static_cast<char>(code)};
  }
  const GameState& s = c->state();
  size_t entries = 0;
  // Starts at 0 to show that no star lands in the unused row and column.
  for (int x = 0; x <= 10; ++x)
    for (int y = 0; y <= 10; ++y) {
      ASSERT_EQ(s.LOCATION(x, y), expected(x, y)) << x << "," << y;
      entries += s.LOCATION(x, y).size() / 2;
      // Steps over the markers and reads only the sector numbers, at the odd offsets.
      for (size_t k = 1; k < s.LOCATION(x, y).size(); k += 2) {
        auto sector = static_cast<uint8_t>(s.LOCATION(x, y)[k]);
        EXPECT_GE(sector, 1);
        EXPECT_LE(sector, 100);
      }
    }
  EXPECT_EQ(entries, 100u);
}

TEST_F(CreatorGalaxy, ShowsTheStarCounterBelowItsHeading) {
  struct Case {
    int16_t size;
    std::string line;  // row 19 as it stands at the end
  };
  for (const Case& k :
       {Case{10, " Starnum =  100  of  100 "}, Case{70, " Starnum =  4900 of  4900 "}}) {
    SCOPED_TRACE(k.size);
    TestRuntime r;
    VxCreate creator(r.console());
    // The heading goes to the cursor's row, so 18 puts the counter on 19 and leaves the cursor on
    // 20.
    r.console().locate(18, 1);
    creator.state().QUADSIZE = k.size;
    creator.state().TOTFLEETNUM = 1;
    creator.state().TOTSHIPNUM = 1;
    ASSERT_FALSE(runProgram([&] { creator.galaxyCreation(); }).has_value());
    EXPECT_EQ(r.row(18).substr(0, 16), " Creating Galaxy");
    EXPECT_EQ(r.row(19).substr(0, k.line.size()), k.line);
    // The rest of the 80 columns must be blank, with nothing left over from earlier counts.
    EXPECT_EQ(r.row(19).substr(k.line.size()), std::string(80 - k.line.size(), ' '));
    EXPECT_EQ(r.console().cursorRow(), 20);
  }
}

TEST_F(CreatorFleets, NameEveryFleetInAFieldBehindItsLabel) {
  makeGalaxy(10, 2, 1);
  t.type("Home Guard").enter();
  // Esc drops the typed name from the record, yet the text stays visible on the screen, as row 4
  // shows below.
  t.type("Typed then cancelled").esc();
  phase([&] { c->fleetNaming(); });
  const GameState& s = c->state();
  // The name is a fixed field of 60 characters, filled up with blanks: 10 typed and 50 added.
  EXPECT_EQ(s.FLEET(1).FLEETNAME.str(), "Home Guard" + std::string(50, ' '));
  EXPECT_EQ(s.FLEET(2).FLEETNAME.str(), std::string(60, ' '));
  for (int f = 1; f <= 2; ++f) {
    EXPECT_EQ(s.FLEET(f).PLAYER, 1);
    EXPECT_EQ(s.FLEET(f).SHIPCOUNT, 0);
  }
  EXPECT_EQ(s.FLEET(0), FLEETS{});
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  // Fleet f has its label on row 2 * f, with an empty row above it.
  EXPECT_EQ(cols(2, 1, 25), " Fleet 1 Name: Home Guard");
  EXPECT_EQ(cols(4, 1, 35), " Fleet 2 Name: Typed then cancelled");
  // The field, black on white, covers columns 16 to 75 and stays so.
  EXPECT_EQ(t.cell(2, 15).bg, 1);
  EXPECT_EQ(t.cell(2, 16).bg, 7);
  EXPECT_EQ(t.cell(2, 75).bg, 7);
  EXPECT_EQ(t.cell(2, 76).bg, 1);
  EXPECT_EQ(t.console().background(), 1);
}

TEST_F(CreatorFleets, LabelsGrowWithTheFleetNumber) {
  makeGalaxy(10, 250, 1);
  // One Enter for each fleet, all queued beforehand; one too few and phase fails the test.
  for (int f = 1; f <= 250; ++f) t.enter();
  phase([&] { c->fleetNaming(); });
  // Fleet 250's label is the last one, on row 24 once the screen has scrolled.
  EXPECT_EQ(cols(24, 1, 17), " Fleet 250 Name: ");
  // The three-digit number makes the label 17 columns wide, so the 60 columns of the field move to
  // 18 to 77.
  EXPECT_EQ(t.cell(24, 17).bg, 1);
  EXPECT_EQ(t.cell(24, 18).bg, 7);
  EXPECT_EQ(t.cell(24, 77).bg, 7);
  EXPECT_EQ(t.cell(24, 78).bg, 1);
  // The two-row spacing holds while the screen scrolls, so the fleet before is on row 22.
  EXPECT_EQ(cols(22, 1, 17), " Fleet 249 Name: ");
}

TEST_F(CreatorFleets, FleetSevensLabelIsFourteenCharacters) {
  makeGalaxy(10, 7, 1);
  for (int f = 1; f <= 7; ++f) t.enter();
  phase([&] { c->fleetNaming(); });
  EXPECT_EQ(cols(14, 1, 15), " Fleet 7 Name: ");
  // The label has fourteen characters up to its colon, and the blank behind it in column 15 still
  // has the screen's background; the field starts at 16.
  EXPECT_EQ(t.cell(14, 14).bg, 1);
  EXPECT_EQ(t.cell(14, 15).bg, 1);
  EXPECT_EQ(t.cell(14, 16).bg, 7);
}

}  // namespace
}  // namespace vx::testing
