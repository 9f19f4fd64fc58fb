#include "scenario/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

TEST(DirectionTable, FillDimensionsAndCopiesC) {
  GameState g;
  g.C.dim(5, 5);
  g.C(0, 0) = 9;
  fillDirectionTable(g);
  ASSERT_EQ(g.C.ubound1(), 2);
  ASSERT_EQ(g.C.ubound2(), 10);
  const int16_t xs[] = {-1, -1, 0, 1, 1, 1, 0, -1, -1, -1};
  const int16_t ys[] = {0, 1, 1, 1, 0, -1, -1, -1, 0, 1};
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(g.C(0, k), 0);
    EXPECT_EQ(g.C(1, k), k == 0 ? 0 : xs[k - 1]);
    EXPECT_EQ(g.C(2, k), k == 0 ? 0 : ys[k - 1]);
  }
}

struct Position {
  int16_t xq, yq, xs, ys;
};

TEST(DirDist, BearingAndDistance) {
  struct Case {
    const char* name;
    Position from, to;
    int16_t dir, dist;
  };
  const Case cases[] = {
      {"towards smaller X", {1, 1, 5, 5}, {1, 1, 4, 5}, 0, 1},
      {"towards larger X", {1, 1, 5, 5}, {1, 1, 6, 5}, 180, 1},
      {"towards larger Y", {1, 1, 5, 5}, {1, 1, 5, 6}, 90, 1},
      {"towards smaller Y", {1, 1, 5, 5}, {1, 1, 5, 4}, 270, 1},
      {"smaller X, larger Y", {1, 1, 5, 5}, {1, 1, 4, 6}, 45, 1},
      {"larger X, larger Y", {1, 1, 5, 5}, {1, 1, 6, 6}, 135, 1},
      {"larger X, smaller Y", {1, 1, 5, 5}, {1, 1, 6, 4}, 225, 1},
      {"smaller X, smaller Y", {1, 1, 5, 5}, {1, 1, 4, 4}, 315, 1},
      {"same position", {3, 4, 5, 6}, {3, 4, 5, 6}, 90, 0},
      {"115 over, one down: rounds to 360", {12, 1, 10, 2}, {1, 1, 5, 1}, 360, 115},
      {"114 over, one down", {12, 1, 9, 2}, {1, 1, 5, 1}, 359, 114},
      {"115 over, one up", {12, 1, 10, 1}, {1, 1, 5, 2}, 0, 115},
      {"across quadrants", {1, 1, 10, 10}, {2, 2, 1, 1}, 135, 1},
      {"straight along X far away", {70, 1, 10, 1}, {1, 1, 1, 1}, 0, 699},
      // Bearings whose 32-bit value lies at a half or one float beside one,
      // each worked through the steps from dx = x1 - x2 and dy = y2 - y1:
      // angle = float(atan(dx / dy), plus or minus 3.141593 when dy < 0),
      // degrees = float(angle * 57.29578), a = float(90 - degrees), plus 360
      // when below 0; DIR is a rounded, halves to even.
      //
      // dx -613, dy 170: degrees -74.49999237, and 90 + 74.49999237 lies half
      // way between two floats and goes to the even one, 164.5: DIR 164.
      {"164.5 to the even 164", {1, 1, 5, 5}, {62, 18, 8, 5}, 164, 613},
      // dx -614, dy -694: atan - 3.141593 = -2.41728091, degrees -138.5,
      // a = 228.5: DIR 228.
      {"228.5 to the even 228", {1, 70, 3, 10}, {62, 1, 7, 6}, 228, 694},
      // dx -654, dy -40: atan - 3.141593 = -1.63188267, degrees -93.49999237,
      // a = 183.5: DIR 184. With the full value of pi a is 183.49997: 183.
      {"183.5 to the even 184", {2, 5, 2, 5}, {67, 1, 6, 5}, 184, 654},
      // dx 327, dy -20: atan + 3.141593 = 1.63188267, degrees 93.49999237,
      // 90 - 93.49999237 + 360 = 356.5: DIR 356. Full pi gives 356.50003: 357.
      {"356.5 to the even 356", {33, 3, 10, 10}, {1, 1, 3, 10}, 356, 327},
      // dx -488, dy -323: degrees -123.50001526, a = 213.50001526, one float
      // above the half: DIR 214. Full pi gives 213.49998474: 213.
      {"just above 213.5", {1, 33, 1, 4}, {49, 1, 9, 1}, 214, 488},
      // dx 155, dy -202: degrees 142.50003052, a = 307.49996948, one float
      // below the half: DIR 307. Full pi gives 307.5 exactly: 308.
      {"just below 307.5", {16, 21, 10, 10}, {1, 1, 5, 8}, 307, 202},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t dir = -1, dist = -1;
    DIRDIST(c.from.xq, c.from.yq, c.from.xs, c.from.ys, c.to.xq, c.to.yq, c.to.xs, c.to.ys, dir,
            dist);
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(dist, c.dist);
  }
}

TEST(DirDist, DistanceBeyondSixteenBitsIsHeld) {
  int16_t dir = -1, dist = -1;
  DIRDIST(INT16_MAX, 1, 10, 1, INT16_MIN, 1, 1, 1, dir, dist);
  EXPECT_EQ(dist, INT16_MAX);
  EXPECT_EQ(dir, 0);
}

TEST(CseSpd, MovesAlongTheCourse) {
  struct Case {
    const char* name;
    Position from;
    int16_t cse, spd;
    Position to;
  };
  const Case cases[] = {
      {"course 90", {1, 1, 5, 5}, 90, 3, {1, 1, 5, 8}},
      {"course 0 into the next quadrant", {2, 2, 3, 5}, 0, 5, {1, 2, 8, 5}},
      {"course 315 across a corner", {3, 3, 1, 1}, 315, 1, {2, 2, 10, 10}},
      {"course 135 across a corner", {2, 2, 10, 10}, 135, 1, {3, 3, 1, 1}},
      {"off the galaxy's edge", {1, 1, 1, 1}, 0, 1, {0, 1, 10, 1}},
      {"course 360 as course 0", {2, 2, 3, 5}, 360, 5, {1, 2, 8, 5}},
      {"speed 0 stays", {4, 5, 6, 7}, 123, 0, {4, 5, 6, 7}},
      {"course 100 interpolates", {1, 1, 5, 5}, 100, 4, {1, 1, 6, 9}},
      {"course 22 steps 0.489 along Y", {1, 1, 5, 1}, 22, 4, {1, 1, 1, 3}},
      {"off the edge by more than a quadrant", {1, 1, 2, 2}, 270, 15, {1, -1, 2, 7}},
      // End points at and near a half. With whole starts and speeds a move is
      // a whole number of 45ths of a sector, never a half, except through the
      // rounding of a long move to 32 bits: course 352 gives c = 8.82222176,
      // f = 0.82222176 and a Y step of f - 1 = -0.17777824; 23324 of them are
      // -4146.49976, which as a float is -4146.5. Along X the step is -1:
      // 25 - 23324 = -23299, quadrant -2329 sector 1.
      //
      // Y: 4151 - 4146.5 = 4.5, quadrant 1 and 4.5 left: sector 4.
      {"4.5 to the even 4", {3, 416, 5, 1}, 352, 23324, {-2329, 1, 1, 4}},
      // Y: 4157 - 4146.5 = 10.5, quadrant 2 and 0.5 left, which rounds to 0:
      // sector 10 of quadrant 1.
      {"10.5 to the even 10", {3, 416, 5, 7}, 352, 23324, {-2329, 1, 1, 10}},
      // Y: 4154 - 4146.5 = 7.5: sector 8.
      {"7.5 to the even 8", {3, 416, 5, 4}, 352, 23324, {-2329, 1, 1, 8}},
      // Course 1 steps f = 0.02222228 along Y: 22 steps from 5 reach
      // 5.48889017 (sector 5), 23 steps reach 5.51111221 (sector 6); X goes
      // from 45 to 23 and 22.
      {"just below 5.5", {5, 1, 5, 5}, 1, 22, {3, 1, 3, 5}},
      {"just above 5.5", {5, 1, 5, 5}, 1, 23, {3, 1, 2, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t nxq = 0, nyq = 0, nxs = 0, nys = 0;
    CSESPD(c.from.xq, c.from.yq, c.from.xs, c.from.ys, c.cse, c.spd, nxq, nyq, nxs, nys);
    EXPECT_EQ(nxq, c.to.xq);
    EXPECT_EQ(nyq, c.to.yq);
    EXPECT_EQ(nxs, c.to.xs);
    EXPECT_EQ(nys, c.to.ys);
  }
}

TEST(CseSpd, CourseOutsideTheCircleIsTheSameDirection) {
  struct Case {
    int16_t cse, same;
  };
  const Case cases[] = {{370, 10}, {-10, 350},     {-360, 0},
                        {720, 0},  {INT16_MAX, 7}, {INT16_MIN, 352}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cse);
    int16_t a[4], b[4];
    CSESPD(5, 5, 5, 5, c.cse, 7, a[0], a[1], a[2], a[3]);
    CSESPD(5, 5, 5, 5, c.same, 7, b[0], b[1], b[2], b[3]);
    EXPECT_EQ(std::vector<int16_t>(a, a + 4), std::vector<int16_t>(b, b + 4));
  }
}

TEST(CseSpd, ExtremeInputStaysWithinSixteenBits) {
  int16_t nxq = 0, nyq = 0, nxs = 0, nys = 0;
  CSESPD(INT16_MAX, INT16_MIN, INT16_MAX, INT16_MIN, 135, INT16_MAX, nxq, nyq, nxs, nys);
  EXPECT_EQ(nxq, INT16_MAX);  // held to the 16-bit range, not wrapped
  EXPECT_EQ(nyq, INT16_MIN);
}

// Along the eight compass courses, moving one sector at a time along the
// bearing reaches the target, each step one sector nearer.
TEST(Geometry, CompassBearingLeadsStraightToTheTarget) {
  const int16_t sx = 4, sy = 4, sxs = 5, sys = 6;
  const int steps[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
  for (const auto& st : steps) {
    for (int n = 1; n <= 25; ++n) {
      SCOPED_TRACE(testing::Message() << "step " << st[0] << "," << st[1] << " times " << n);
      int ax = (sx - 1) * 10 + sxs + st[0] * n;
      int ay = (sy - 1) * 10 + sys + st[1] * n;
      Position target{
          static_cast<int16_t>((ax - 1) / 10 + 1), static_cast<int16_t>((ay - 1) / 10 + 1),
          static_cast<int16_t>((ax - 1) % 10 + 1), static_cast<int16_t>((ay - 1) % 10 + 1)};
      Position at{sx, sy, sxs, sys};
      int16_t dir = 0, dist = 0;
      DIRDIST(at.xq, at.yq, at.xs, at.ys, target.xq, target.yq, target.xs, target.ys, dir, dist);
      ASSERT_EQ(dist, n);
      const int16_t bearing = dir;
      ASSERT_EQ(bearing % 45, 0);
      for (int moved = 1; moved <= n; ++moved) {
        CSESPD(at.xq, at.yq, at.xs, at.ys, bearing, 1, at.xq, at.yq, at.xs, at.ys);
        DIRDIST(at.xq, at.yq, at.xs, at.ys, target.xq, target.yq, target.xs, target.ys, dir, dist);
        ASSERT_EQ(dist, n - moved);
      }
      EXPECT_EQ(at.xq, target.xq);
      EXPECT_EQ(at.yq, target.yq);
      EXPECT_EQ(at.xs, target.xs);
      EXPECT_EQ(at.ys, target.ys);
      // One move of the whole distance lands there too.
      Position jump{};
      CSESPD(sx, sy, sxs, sys, bearing, static_cast<int16_t>(n), jump.xq, jump.yq, jump.xs,
             jump.ys);
      EXPECT_EQ(jump.xq, target.xq);
      EXPECT_EQ(jump.yq, target.yq);
      EXPECT_EQ(jump.xs, target.xs);
      EXPECT_EQ(jump.ys, target.ys);
    }
  }
}

}  // namespace
}  // namespace vx
