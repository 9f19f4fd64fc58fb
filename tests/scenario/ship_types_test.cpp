/*
 * Checks the lookups that turn ship type and device numbers into names, and the figures worked out
 * from a ship's status, energy and damage arrays. The fixtures share one game state: a test writes
 * straight into its arrays, and the next call sees the change. The damage fixture builds on the
 * device fixture and adds a console, which the damage calculation needs.
 */
#include "scenario/ship_types.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

TEST(ShipTypeNames, NamesEveryTypeAndNothingElse) {
  const char* const names[] = {"Patrol",         "Corvette",      "Torpedo Craft", "Frigate",
                               "Destroyer",      "Light Cruiser", "Heavy Cruiser", "Monitor",
                               "Battle Cruiser", "Battleship",    "Dreadnought",   "Death Star",
                               "Space Station",  "Space Outpost", "Space Dock",    "Sensor Ship",
                               "Fueler",         "Repair Ship",   "Freighter",     "Transport",
                               "Tanker",         "Barge"};
  for (int16_t n = 1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(TYPESHIP(n), names[n - 1]);
  }
  for (int16_t n : {0, 23, -1, INT16_MIN, INT16_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(TYPESHIP(n), "");
  }
}

TEST(DeviceNames, NamesEveryDeviceAndNothingElse) {
  // A name's position, counted from 1, is the device number that indexes STATUS and DAMGE: 5 to 8
  // are the impulse engines, 9 and 10 the thrusters.
  const char* const names[] = {
      "Generator #1",       "Generator #2",      "Generator #3",      "Generator #4",
      "Impulse Engine #1",  "Impulse Engine #2", "Impulse Engine #3", "Impulse Engine #4",
      "Thruster #1",        "Thruster #2",       "Switchboard",       "Shield #1",
      "Shield #2",          "Shield #3",         "Shield #4",         "Scanner",
      "Short Range Sensor", "Long Range Sensor", "Director #1",       "Director #2",
      "Director #3",        "Director #4",       "ESM Device",        "Phaser #1",
      "Phaser #2",          "Phaser #3",         "Phaser #4",         "Torpedo #1",
      "Torpedo #2",         "Torpedo #3",        "Torpedo #4",        "Magazine #1",
      "Magazine #2",        "Magazine #3",       "Magazine #4",       "Damage Control Central",
      "Library Computer",   "Life Support",      "Ship Dock"};
  for (int16_t n = 1; n <= 39; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(DEVICE(n), names[n - 1]);
  }
  for (int16_t n : {0, 40, -1, INT16_MIN, INT16_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(DEVICE(n), "");
  }
}

// Two ships with every device not fitted, as the creator leaves them before
// it fits a ship's type.
class ShipDevicesTest : public ::testing::Test {
 protected:
  ShipDevicesTest() {
    g.TOTSHIPNUM = 2;
    g.SHIP.dim(2);
    g.STATUS.dim(2, 39);
    g.DAMGE.dim(2, 39);
    // Bounds are inclusive, so row 0 and device 0 exist and are filled too. The fill matters
    // because status 0 counts as fitted.
    for (int s = 0; s <= 2; ++s) {
      for (int d = 0; d <= 39; ++d) g.STATUS(s, d) = -1;
    }
  }
  GameState g;
  ShipDevices devices{g};
};

TEST_F(ShipDevicesTest, CountsFittedAndUpDevices) {
  g.STATUS(1, 9) = 4;  // a type 1 ship: thruster 1 up, thruster 2 not fitted
  EXPECT_EQ(devices.DEVICENUM(1, 9, 10), 1);
  EXPECT_EQ(devices.DEVICEUP(1, 9, 10), 1);
  // Statuses 2, 0, 4 and 7 all count as fitted, but only 4 counts as up; a higher number does not.
  g.STATUS(1, 5) = 2;  // fitted but not up
  g.STATUS(1, 6) = 0;  // status 0 is fitted
  g.STATUS(1, 7) = 4;
  g.STATUS(1, 8) = 7;
  EXPECT_EQ(devices.DEVICENUM(1, 5, 8), 4);
  EXPECT_EQ(devices.DEVICEUP(1, 5, 8), 1);
  // A range whose first device is above its last is empty. Device 9 is fitted and device 7 is up,
  // so swapping the ends would give 1 in these two checks.
  EXPECT_EQ(devices.DEVICENUM(1, 10, 9), 0);
  EXPECT_EQ(devices.DEVICEUP(1, 8, 7), 0);
  EXPECT_EQ(devices.DEVICENUM(2, 1, 39), 0);  // the other ship is untouched
}

TEST_F(ShipDevicesTest, NumbersOutsideTheArraysCountNothing) {
  for (int d = 0; d <= 39; ++d) g.STATUS(1, d) = 4;
  EXPECT_EQ(devices.DEVICENUM(1, -5, 45), 40);  // only devices 0 to 39 exist
  // With INT16_MAX as the last device, a 16-bit loop counter could never pass the end.
  EXPECT_EQ(devices.DEVICEUP(1, INT16_MIN, INT16_MAX), 40);
  EXPECT_EQ(devices.DEVICENUM(3, 1, 39), 0);
  EXPECT_EQ(devices.DEVICEUP(-1, 1, 39), 0);
  GameState fresh;  // nothing dimensioned
  EXPECT_EQ(ShipDevices(fresh).DEVICENUM(1, 1, 39), 0);
}

TEST_F(ShipDevicesTest, TotalEnergyAddsTheStores) {
  SHIPS& s = g.SHIP(1);
  s.ENERGY = 500;
  s.STORE1 = 10;
  s.STORE2 = 20;
  s.STORE3 = 30;
  s.STORE4 = 40;
  EXPECT_EQ(devices.TOTENERGY(1), 600);
  // 500 + 10 + 20 + 30 - 640 = -80: a negative total is returned as it is.
  s.STORE4 = -640;
  EXPECT_EQ(devices.TOTENERGY(1), -80);
  // Beyond 16 bits the total is held at the limit, never wrapped to the other sign.
  s.ENERGY = 32000;
  // 32000 + 10 + 20 + 30 + 1000 = 33060, above 32767, so the sum needs more than 16 bits before it
  // is limited.
  s.STORE4 = 1000;
  EXPECT_EQ(devices.TOTENERGY(1), INT16_MAX);
  s.ENERGY = -32000;
  s.STORE1 = s.STORE2 = s.STORE3 = s.STORE4 = -1000;
  EXPECT_EQ(devices.TOTENERGY(1), INT16_MIN);
  EXPECT_EQ(devices.TOTENERGY(3), 0);
  EXPECT_EQ(devices.TOTENERGY(-1), 0);
}

class ShipDamageTest : public ShipDevicesTest {
 protected:
  int16_t damage(int16_t s) { return ShipDamage(g, rt.console()).DAMAGECALC(s); }
  // Odd devices get status 2 and even ones 4, so the average has to count fitted devices whether
  // or not they are up. Devices past count keep -1.
  void fit(int16_t s, int count) {
    for (int d = 1; d <= count; ++d) g.STATUS(s, d) = d % 2 == 0 ? 4 : 2;
  }
  testing::TestRuntime rt;
};

TEST_F(ShipDamageTest, AverageIsFlooredAndRaisedToOne) {
  fit(1, 12);
  struct Case {
    const char* name;
    std::vector<int16_t> damage;  // on devices 1, 2, ...
    int16_t average;
  };
  // All totals are divided by the 12 fitted devices. Only a positive total is raised to 1: -1 / 12
  // floors to -1, and 0 stays 0. The last total, 131068, gives 10922.
  const Case cases[] = {
      {"fresh ship", {}, 0},
      {"total 1 over 12: floor 0 raised to 1", {1}, 1},
      {"total 25 over 12", {20, 5}, 2},
      {"total 24 over 12", {12, 12}, 2},
      {"negative total rounds down", {-1}, -1},
      {"total 0 from mixed signs stays 0", {5, -5}, 0},
      {"total beyond 16 bits", {32767, 32767, 32767, 32767}, 10922},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the damage left by the case before.
    for (int d = 1; d <= 39; ++d) g.DAMGE(1, d) = 0;
    for (size_t i = 0; i < c.damage.size(); ++i) g.DAMGE(1, static_cast<int>(i) + 1) = c.damage[i];
    EXPECT_EQ(damage(1), c.average);
  }
}

TEST_F(ShipDamageTest, DamageOnDevicesNotFittedIsIgnored) {
  fit(1, 12);
  g.DAMGE(1, 13) = 500;
  g.DAMGE(1, 39) = 500;
  g.DAMGE(1, 0) = 500;  // device 0 is never part of the average
  // Fitting device 0 shows that it is left out by its number, not its status; its 500 alone would
  // make the average 41.
  g.STATUS(1, 0) = 4;
  EXPECT_EQ(damage(1), 0);
}

TEST_F(ShipDamageTest, NoDeviceFittedIsZeroOrEndsInDebugMode) {
  // Damage on a ship with nothing fitted leaves no devices to divide by.
  g.DAMGE(2, 3) = 9;
  EXPECT_EQ(damage(2), 0);
  EXPECT_EQ(damage(7), 0);  // a ship outside the arrays has nothing fitted
  g.DEBUG = 1;
  // The same call that returned 0 above now ends the program, and runProgram hands back how it
  // ended.
  auto ended = testing::runProgram([&] { damage(2); });
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->how, rt::ProgramExit::How::ExitNow);
  EXPECT_EQ(rt.text().find_first_not_of('\n'), std::string::npos);  // no message
  // DEBUG is still 1 here, so one fitted device is enough to avoid the exit.
  fit(2, 1);
  EXPECT_EQ(damage(2), 0);  // with a device fitted debug mode changes nothing
}

}  // namespace
}  // namespace vx
