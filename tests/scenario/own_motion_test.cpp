/*
 * Checks how the next course, velocity and position of a ship follow from its orders, its devices
 * and the ship it is attached to. A typical test writes ship 1 and its device statuses into the
 * shared game state, calls the motion object built on that state, and compares the values handed
 * back through reference arguments. Course and velocity are tested on their own before the
 * position test, which needs both: a ship turns and changes speed before it moves. Fractions of
 * exactly one half round to the even neighbour.
 */
#include "scenario/own_motion.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Three ships with every device not fitted; ship 1 is the one under test.
class OwnMotionTest : public ::testing::Test {
 protected:
  // The fill with -1 is needed because 0 stands for a device that is fitted but not up: thrusters
  // 4 and 0 halve the turn rate, while 4 and -1 leave it whole.
  OwnMotionTest() {
    g.TOTSHIPNUM = 3;
    g.SHIP.dim(3);
    g.STATUS.dim(3, 39);
    for (int s = 0; s <= 3; ++s) {
      for (int d = 0; d <= 39; ++d) g.STATUS(s, d) = -1;
    }
  }
  SHIPS& ship() { return g.SHIP(1); }
  void thrusters(int16_t first, int16_t second) {
    g.STATUS(1, 9) = first;
    g.STATUS(1, 10) = second;
  }
  // Fills the engine slots from device 5 on and leaves those after the list as they were. More
  // than four values would run on into the thrusters at 9 and 10.
  void engines(std::initializer_list<int16_t> statuses) {
    int16_t d = 5;
    for (int16_t st : statuses) g.STATUS(1, d++) = st;
  }
  GameState g;
  OwnMotion motion{g};
};

TEST_F(OwnMotionTest, CourseTurnsTheShorterWayByTheRate) {
  struct Case {
    const char* name;
    int16_t course, newcourse, rate, thruster1, thruster2;
    int16_t cse, held;
  };
  // With one of two thrusters up the rate is halved: 5 gives 2.5 and so 2, 15 gives 7.5 and so 8.
  // At exactly 180 apart neither way is shorter, and the turn does not cross 0: 0 rises to 30, 180
  // falls to 150. Values outside the circle are brought into it first, so 370 counts as 10 and
  // turns to 5.
  const Case cases[] = {
      {"down through 0", 10, 350, 60, 4, 4, 350, 0},
      {"down through 0, limited", 10, 300, 30, 4, 4, 340, 0},
      {"up through 0", 350, 20, 20, 4, 4, 10, 0},
      {"reaching 0 from below gives 360", 350, 0, 60, 4, 4, 360, 0},
      {"180 apart, order larger", 0, 180, 30, 4, 4, 30, 0},
      {"180 apart, order smaller", 180, 0, 30, 4, 4, 150, 0},
      {"difference equal to the rate", 0, 60, 60, 4, 4, 60, 0},
      {"one of two up: rate 5 halves to 2", 100, 0, 5, 4, 2, 98, 0},
      {"one of two up: rate 15 halves to 8", 100, 0, 15, 2, 4, 92, 0},
      {"one of two up: rate 25 halves to 12", 100, 0, 25, 4, 0, 88, 0},
      {"only one fitted: full rate", 100, 0, 5, 4, -1, 95, 0},
      {"no thruster up", 100, 0, 60, 2, 2, 100, 1},
      {"no thruster up, order equal", 100, 100, 60, 2, -1, 100, 1},
      {"no thruster fitted", 100, 200, 60, -1, -1, 100, 1},
      {"course outside the circle", 370, 0, 5, 4, 4, 5, 0},
      {"order outside the circle", 0, -90, 30, 4, 4, 330, 0},
      {"negative rate does not turn", 100, 200, -30, 4, 4, 100, 0},
      {"order reached under a huge rate", 10, 200, INT16_MAX, 4, 4, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ship().COURSE = c.course;
    ship().NEWCOURSE = c.newcourse;
    ship().TURNRATE = c.rate;
    thrusters(c.thruster1, c.thruster2);
    // No case expects -1, so an output that is never written shows up as a failure.
    int16_t cse = -1, held = -1;
    motion.OWNCOURSE(1, cse, held);
    EXPECT_EQ(cse, c.cse);
    EXPECT_EQ(held, c.held);
  }
}

TEST_F(OwnMotionTest, AttachedShipTakesTheOtherShipsCourseAndVelocity) {
  ship().COURSE = 10;
  ship().NEWCOURSE = 20;
  ship().VELOCITY = 1;
  ship().ATTACHEDTO = 2;
  g.SHIP(2).COURSE = 275;
  g.SHIP(2).NEWCOURSE = 0;
  g.SHIP(2).VELOCITY = 9;
  // 77 is a mark: for an attached ship the minimum velocity must stay unwritten.
  int16_t cse = -1, vel = -1, minvel = 77, held = -1;
  motion.OWNCOURSE(1, cse, held);  // no thruster of its own is up
  EXPECT_EQ(cse, 275);
  EXPECT_EQ(held, 0);
  motion.OWNVELOCITY(1, vel, minvel, held);
  EXPECT_EQ(vel, 9);
  EXPECT_EQ(minvel, 77);
  EXPECT_EQ(held, 0);
}

TEST_F(OwnMotionTest, AttachedToNoShipOfTheGameMovesByItself) {
  ship().COURSE = 10;
  ship().NEWCOURSE = 20;
  ship().TURNRATE = 5;
  ship().MAXVELOCITY = 8;
  ship().VELOCITY = 2;
  ship().NEWVELOCITY = 3;
  thrusters(4, 4);
  engines({4});
  // The game has ships up to 3, so 4 is the first number past the end.
  for (int16_t other : {4, 1000, INT16_MAX}) {
    SCOPED_TRACE(other);
    ship().ATTACHEDTO = other;
    int16_t cse = -1, vel = -1, minvel = -1, held = -1;
    motion.OWNCOURSE(1, cse, held);
    EXPECT_EQ(cse, 15);
    motion.OWNVELOCITY(1, vel, minvel, held);
    EXPECT_EQ(vel, 3);
    EXPECT_EQ(minvel, 1);
  }
}

// The velocity may change by half its value, rounded, but by at least 1; the minimum is the
// velocity less that step, never below 0. The maximum shrinks with the share of fitted engines
// that are up. At velocity 4 with order 5, maximum 5 and one of two engines up, the cap is 2.5,
// rounded to 2, which is also the minimum.
TEST_F(OwnMotionTest, VelocityFollowsTheAccelerationRuleAndTheEngines) {
  struct Case {
    const char* name;
    int16_t velocity, newvelocity, maxvelocity;
    std::initializer_list<int16_t> engines;
    int16_t vel, minvel, held;
  };
  const Case cases[] = {
      {"accelerates by half", 4, 10, 8, {4}, 6, 2, 0},
      {"engine down holds at the minimum", 4, 10, 8, {2}, 2, 2, 2},
      {"at rest, engine down", 0, 5, 8, {2}, 0, 0, 1},
      {"slows by half", 8, 0, 8, {4}, 4, 4, 0},
      {"0.5 rounds to 0, raised to 1", 1, 0, 8, {4}, 0, 0, 0},
      {"velocity 3 allows 2", 3, 10, 8, {4}, 5, 1, 0},
      {"velocity 5 allows 2", 5, 10, 8, {4}, 7, 3, 0},
      {"velocity 7 allows 4", 7, 0, 8, {4}, 3, 3, 0},
      {"half the engines: 2.5 rounds to 2", 4, 5, 5, {4, 2}, 2, 2, 2},
      {"three of four: 7.5 rounds to 8", 8, 10, 10, {4, 4, 4, 2}, 8, 4, 2},
      {"above the maximum, the minimum wins", 20, 0, 8, {4}, 10, 10, 0},
      {"no engine fitted: cannot start", 0, 3, 8, {}, 0, 0, 1},
      {"no engine fitted: slows by half", 6, 6, 8, {}, 3, 3, 2},
      {"the order is reached", 4, 5, 8, {4}, 5, 2, 0},
      {"extreme velocity", INT16_MAX, INT16_MAX, INT16_MAX, {4}, INT16_MAX, 16383, 0},
      {"negative velocity stops", -20, -30, 8, {4}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Engine lists differ in length, so a shorter one would otherwise keep engines of the case
    // before.
    for (int d = 5; d <= 8; ++d) g.STATUS(1, d) = -1;
    engines(c.engines);
    ship().VELOCITY = c.velocity;
    ship().NEWVELOCITY = c.newvelocity;
    ship().MAXVELOCITY = c.maxvelocity;
    int16_t vel = -1, minvel = -1, held = -1;
    motion.OWNVELOCITY(1, vel, minvel, held);
    EXPECT_EQ(vel, c.vel);
    EXPECT_EQ(minvel, c.minvel);
    EXPECT_EQ(held, c.held);
  }
}

TEST_F(OwnMotionTest, PositionMovesFromTheRoundedSector) {
  ship().QUADX = 2;
  ship().QUADY = 3;
  ship().SECTX = 4.5f;  // sector 4
  ship().SECTY = 5.5f;  // sector 6
  int16_t q[4] = {};
  motion.OWNPOSIT(1, q[0], q[1], q[2], q[3]);  // at rest, nothing up
  EXPECT_EQ(std::vector<int16_t>(q, q + 4), (std::vector<int16_t>{2, 3, 4, 6}));

  // Turning from 80 towards 180 by 10 to 90, accelerating from 2 to 3.
  ship().COURSE = 80;
  ship().NEWCOURSE = 180;
  ship().TURNRATE = 10;
  ship().VELOCITY = 2;
  ship().NEWVELOCITY = 9;
  ship().MAXVELOCITY = 8;
  thrusters(4, 4);
  engines({4});
  motion.OWNPOSIT(1, q[0], q[1], q[2], q[3]);
  EXPECT_EQ(std::vector<int16_t>(q, q + 4), (std::vector<int16_t>{2, 3, 4, 9}));
  ship().VELOCITY = 5;  // 7 sectors towards larger Y: into the next quadrant
  // Starts from sector 6 again, not 9, since the call before only reported a position. 6 + 7 is
  // 13, which is sector 3 of the next quadrant.
  motion.OWNPOSIT(1, q[0], q[1], q[2], q[3]);
  EXPECT_EQ(std::vector<int16_t>(q, q + 4), (std::vector<int16_t>{2, 4, 4, 3}));
}

TEST_F(OwnMotionTest, ShipWithoutThrustersKeepsItsCourse) {
  // Stations, outposts and docks carry no thruster.
  ship().COURSE = 45;
  ship().NEWCOURSE = 90;
  ship().TURNRATE = 10;
  engines({4});
  int16_t cse = -1, held = -1;
  motion.OWNCOURSE(1, cse, held);
  EXPECT_EQ(cse, 45);
  EXPECT_EQ(held, 1);
}

TEST_F(OwnMotionTest, ShipNumberOutsideTheArrayIsASubscriptError) {
  int16_t a = 0, b = 0, c = 0, d = 0;
  for (int16_t s : {-1, 4}) {
    SCOPED_TRACE(s);
    try {
      motion.OWNPOSIT(s, a, b, c, d);
      // Without this a call that returns normally would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), 9);
    }
  }
}

}  // namespace
}  // namespace vx
