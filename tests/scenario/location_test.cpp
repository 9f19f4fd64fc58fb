/*
 * Pins down how an object and its sector are packed into a two-byte entry, unpacked again, and
 * spread over the grid Q. The first byte is the object code; the second has X less one as tens and
 * Y as units, so Y 10 carries into the next ten. The table tests build most LOCATION strings with
 * SECTORENCODE, so they rely on the encoding checked before them.
 */
#include "scenario/location.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/errors.h"

namespace vx {
namespace {

// Takes ints so that byte values above 127 can be written plainly. The brace list keeps a zero
// byte as a real character, so bytes(1, 0) has length two.
std::string bytes(int a, int b) {
  return std::string{static_cast<char>(a), static_cast<char>(b)};
}

TEST(SectorEncode, BuildsObjectAndSectorBytes) {
  struct Case {
    const char* name;
    int16_t obj;
    float xs, ys;
    int code;
  };
  // One is taken off X before rounding: 2.5 becomes 1.5, which goes to 2 and gives 20 + 1 = 21.
  // Rounding 2.5 first would give 11.
  const Case cases[] = {
      {"star in the first sector", 255, 1.0f, 1.0f, 1},
      {"last sector", 7, 10.0f, 10.0f, 100},
      {"Y 10 carries into the tens", 3, 3.0f, 10.0f, 30},
      {"next row starts at 31", 3, 4.0f, 1.0f, 31},
      {"X 2.5 rounds to even: tens 2", 1, 2.5f, 1.0f, 21},
      {"X 1.5 rounds to even: tens 0", 1, 1.5f, 1.0f, 1},
      {"Y 8.5 rounds to even: units 8", 1, 1.0f, 8.5f, 8},
      {"Y 9.5 rounds to even: units 10", 1, 1.0f, 9.5f, 10},
      {"X 10.0 gives tens 9", 1, 10.0f, 9.0f, 99},
      {"object code 0 is a byte", 0, 1.0f, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SECTORENCODE(c.obj, c.xs, c.ys), bytes(c.obj, c.code));
  }
}

TEST(SectorEncode, CodeThatIsNotAByteIsAnIllegalFunctionCall) {
  struct Case {
    const char* name;
    int16_t obj;
    float xs, ys;
  };
  // Sector code -9 is (0 - 1) * 10 + 1, and 256 is (26 - 1) * 10 + 6, one past the largest byte.
  const Case cases[] = {
      {"object 256", 256, 1.0f, 1.0f},
      {"object -1", -1, 1.0f, 1.0f},
      {"sector code -9", 1, 0.0f, 1.0f},
      {"sector code 256", 1, 26.0f, 6.0f},
      {"not a number", 1, std::nanf(""), std::nanf("")},
      {"huge", 1, 1e30f, 1e30f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because the error number has to be checked as well as the type.
    try {
      SECTORENCODE(c.obj, c.xs, c.ys);
      ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), 5);
    }
  }
  // The widest codes that are bytes still encode.
  EXPECT_EQ(SECTORENCODE(255, 26.0f, 5.0f), bytes(255, 255));
  EXPECT_EQ(SECTORENCODE(1, 1.0f, 0.0f), bytes(1, 0));
}

TEST(SectorDecode, SplitsCodesWithYTenCarried) {
  struct Case {
    int code, xs, ys;
  };
  const Case cases[] = {{30, 3, 10}, {100, 10, 10}, {1, 1, 1},
                        {10, 1, 10}, {11, 2, 1},    {99, 10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    int16_t obj = 0, xs = 0, ys = 0;
    // Object 200 is above 127, so it comes back right only if the byte is read as unsigned, even
    // where char is signed.
    SECTORDECODE(bytes(200, c.code), obj, xs, ys);
    EXPECT_EQ(obj, 200);
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
  }
}

TEST(SectorDecode, EveryWholeSectorRoundTrips) {
  for (int x = 1; x <= 10; ++x) {
    for (int y = 1; y <= 10; ++y) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      int16_t obj = 0, xs = 0, ys = 0;
      SECTORDECODE(SECTORENCODE(42, static_cast<float>(x), static_cast<float>(y)), obj, xs, ys);
      EXPECT_EQ(obj, 42);
      EXPECT_EQ(xs, x);
      EXPECT_EQ(ys, y);
    }
  }
}

TEST(SectorDecode, EmptyEntryReadsAsCodesZero) {
  // Starting at 9 tells a written value from an untouched argument. Sector code 0 has units 0,
  // which reads as Y 10 with X one lower, hence X 0.
  int16_t obj = 9, xs = 9, ys = 9;
  SECTORDECODE("", obj, xs, ys);
  EXPECT_EQ(obj, 0);
  EXPECT_EQ(xs, 0);
  EXPECT_EQ(ys, 10);
}

class QuadTableTest : public ::testing::Test {
 protected:
  QuadTableTest() {
    g.LOCATION.dim(3, 3);
    g.Q.dim(10, 10);
  }
  GameState g;
  // Built from g, so g has to be declared before it.
  QuadrantTable table{g};
};

TEST_F(QuadTableTest, LaterEntryOnOneSectorWins) {
  g.LOCATION(1, 2) = SECTORENCODE(255, 3, 4) + SECTORENCODE(5, 3, 4) + SECTORENCODE(255, 7, 7) +
                     SECTORENCODE(6, 3, 4);
  table.QUADTABLE(1, 2, 0, 0);
  EXPECT_EQ(g.Q(3, 4), 6);
  EXPECT_EQ(g.Q(7, 7), 255);
}

TEST_F(QuadTableTest, DoesNotClearQ) {
  g.LOCATION(1, 1) = SECTORENCODE(255, 1, 1) + SECTORENCODE(4, 5, 5);
  g.LOCATION(2, 1) = SECTORENCODE(9, 5, 5);
  table.QUADTABLE(1, 1, 0, 0);
  table.QUADTABLE(2, 1, 0, 0);
  EXPECT_EQ(g.Q(1, 1), 255);  // left from the first quadrant
  EXPECT_EQ(g.Q(5, 5), 9);
  g.Q(2, 2) = 77;
  table.QUADTABLE(3, 3, 0, 0);  // empty quadrant
  EXPECT_EQ(g.Q(2, 2), 77);
  EXPECT_EQ(g.Q(1, 1), 255);
}

TEST_F(QuadTableTest, OffsetsShiftTheCells) {
  g.LOCATION(1, 1) = SECTORENCODE(3, 2, 2);
  table.QUADTABLE(1, 1, -1, 1);
  EXPECT_EQ(g.Q(1, 3), 3);
  EXPECT_EQ(g.Q(2, 2), 0);
}

TEST_F(QuadTableTest, BadInputPlacesNothingOutsideQ) {
  GameState before = g;
  // Sector code 101 decodes to (11, 1), beyond Q; a trailing single byte is
  // no entry.
  g.LOCATION(1, 1) = bytes(8, 101) + SECTORENCODE(4, 6, 6) + "\x05";
  table.QUADTABLE(1, 1, 0, 0);
  EXPECT_EQ(g.Q(6, 6), 4);  // the entry that fits is still placed
  // Takes back the one legal placement so that Q can be compared whole with the copy made at the
  // start; a stray write to another cell would then show.
  g.Q(6, 6) = 0;
  EXPECT_EQ(g.Q, before.Q);
  // An offset that moves sector 1 below 0.
  g.LOCATION(1, 1) = SECTORENCODE(3, 1, 1) + SECTORENCODE(4, 6, 6);
  // Sector (1, 1) would land on X -1, while (6, 6) moves to (4, 6) and is still placed.
  table.QUADTABLE(1, 1, -2, 0);
  EXPECT_EQ(g.Q(4, 6), 4);
  g.Q(4, 6) = 0;
  EXPECT_EQ(g.Q, before.Q);

  table.QUADTABLE(4, 1, 0, 0);   // quadrant beyond LOCATION
  table.QUADTABLE(-1, 0, 0, 0);  // and below it
  EXPECT_EQ(g.Q, before.Q);

  GameState empty;  // neither array dimensioned
  empty.LOCATION.dim(1, 1);
  empty.LOCATION(1, 1) = SECTORENCODE(1, 1, 1);
  QuadrantTable(empty).QUADTABLE(1, 1, 0, 0);
  EXPECT_FALSE(empty.Q.dimensioned());
}

}  // namespace
}  // namespace vx
