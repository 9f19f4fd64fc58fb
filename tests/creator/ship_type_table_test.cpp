#include "creator/ship_type_table.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

bool isShieldPhaserOrTorpedo(int d) {
  return (d >= 12 && d <= 15) || (d >= 24 && d <= 31);
}

// A state with one ship of the type, every device not fitted, as the galaxy
// creation leaves it.
GameState oneShip(int16_t type) {
  GameState s;
  s.SHIP.dim(1);
  s.STATUS.dim(1, 39);
  for (int d = 1; d <= 39; ++d) s.STATUS(1, d) = -1;
  s.SHIP(1).SHIPTYPE = type;
  return s;
}

TEST(ShipTypeTable, EveryRowFollowsTheFittingRule) {
  ASSERT_EQ(kShipTypeTable.size(), 22u);
  for (size_t i = 0; i < kShipTypeTable.size(); ++i) {
    const ShipTypeRow& row = kShipTypeTable[i];
    SCOPED_TRACE("type " + std::to_string(row.type));
    EXPECT_EQ(row.type, static_cast<int16_t>(i + 1));
    EXPECT_EQ(row.up & row.fittedOff, 0u) << "a device in both sets";
    EXPECT_EQ((row.up | row.fittedOff) >> 40, 0u) << "a device number above 39";
    EXPECT_FALSE(carries(row.up | row.fittedOff, 0));
    for (int d = 1; d <= 39; ++d) {
      if (isShieldPhaserOrTorpedo(d))
        EXPECT_FALSE(carries(row.up, d)) << "device " << d << " starts up";
      else
        EXPECT_FALSE(carries(row.fittedOff, d)) << "device " << d << " starts not up";
    }
    for (int d : {1, 11, 12, 16, 36, 38, 39})
      EXPECT_TRUE(carries(row.up | row.fittedOff, d)) << "device " << d << " missing";
    EXPECT_GE(row.className.size(), 5u);
    EXPECT_LE(row.className.size(), 13u);
    EXPECT_EQ(row.symbol.size(), 3u);
    EXPECT_EQ(row.numbers[5], std::optional<int16_t>(10)) << "RATING2";
  }
  for (int type : {10, 11}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const ShipTypeRow& row = kShipTypeTable[type - 1];
    for (int d = 1; d <= 39; ++d) EXPECT_TRUE(carries(row.up | row.fittedOff, d)) << d;
  }
}

TEST(ShipTypeTable, SymbolsOutsideAsciiUseTheirCodePageCodes) {
  struct Case {
    int type;
    std::string codes;
  };
  for (const Case& k :
       {Case{8, "\x3C\xE9\x3E"}, Case{17, "\x2B\xE8\x2B"}, Case{19, "\xF0\x4F\xF0"},
        Case{20, "\x28\xF0\x29"}, Case{12, "\x2D\x2B\x4F"}, Case{13, "\x3E\x4F\x3C"}}) {
    SCOPED_TRACE("type " + std::to_string(k.type));
    EXPECT_EQ(std::string(kShipTypeTable[k.type - 1].symbol), k.codes);
  }
}

TEST(ShipFitOut, WritesTheRowsNumbersNamesAndSymbol) {
  struct Case {
    int16_t type;
    std::string className;            // as stored, 14 characters
    std::array<int16_t, 10> numbers;  // the fields of kShipTypeFields, left-outs as 0
  };
  const Case cases[] = {
      {1, "Patrol        ", {60, 8, 100, 500, 150, 10, 50, 0, 50, 0}},
      {3, "Torpedo Craft ", {80, 10, 150, 800, 200, 10, 0, 4, 50, 0}},
      {9, "BattleCruiser ", {30, 8, 1200, 4200, 350, 10, 300, 20, 300, 50}},
      {12, "Death Star    ", {5, 2, 8000, 16000, 2000, 10, 4000, 0, 1500, 100}},
      {14, "Space Outpost ", {0, 0, 3000, 6000, 500, 10, 250, 50, 300, 40}},
      {17, "Fueler        ", {30, 10, 3000, 2000, 300, 10, 200, 50, 200, 20}},
      {21, "Tanker        ", {10, 2, 1000, 200, 100, 10, 0, 0, 25, 0}},
      {22, "Barge         ", {60, 0, 1000, 100, 50, 10, 0, 0, 25, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("type " + std::to_string(k.type));
    GameState s = oneShip(k.type);
    fitOutShip(s, 1);
    const SHIPS& ship = s.SHIP(1);
    EXPECT_EQ(ship.CLASSNAME.str(), k.className);
    EXPECT_EQ(ship.SYMBOL.str(), std::string(kShipTypeTable[k.type - 1].symbol));
    for (size_t f = 0; f < 10; ++f) EXPECT_EQ(ship.*kShipTypeFields[f], k.numbers[f]) << f;
    EXPECT_EQ(ship.SHIPTYPE, k.type);
  }
}

TEST(ShipFitOut, LeavesTheFieldsARowLeavesOutAndEveryOtherField) {
  // Type 13 gives no turn rate or velocity; type 14 writes 0 to both.
  for (int16_t type : {13, 14}) {
    SCOPED_TRACE("type " + std::to_string(type));
    GameState s = oneShip(type);
    SHIPS& ship = s.SHIP(1);
    ship.TURNRATE = 7;
    ship.MAXVELOCITY = 7;
    ship.RATING5 = 7;
    ship.PLAYER = 1;
    ship.FLEETNUM = 2;
    ship.SIDENUM = 3;
    ship.CULTURENAME = "Zornian";
    ship.TORPEDOES = 9;
    SHIPS before = ship;
    fitOutShip(s, 1);
    EXPECT_EQ(ship.TURNRATE, type == 13 ? 7 : 0);
    EXPECT_EQ(ship.MAXVELOCITY, type == 13 ? 7 : 0);
    EXPECT_EQ(ship.RATING5, type == 13 ? 80 : 40);
    EXPECT_EQ(ship.PLAYER, before.PLAYER);
    EXPECT_EQ(ship.FLEETNUM, before.FLEETNUM);
    EXPECT_EQ(ship.SIDENUM, before.SIDENUM);
    EXPECT_EQ(ship.CULTURENAME, before.CULTURENAME);
    EXPECT_EQ(ship.TORPEDOES, before.TORPEDOES);
    EXPECT_EQ(ship.SHIPNAME, before.SHIPNAME);
  }
}

TEST(ShipFitOut, SetsTheStatusOfTheCarriedDevicesOnly) {
  {
    GameState s = oneShip(10);
    fitOutShip(s, 1);
    for (int d = 1; d <= 39; ++d)
      EXPECT_EQ(s.STATUS(1, d), isShieldPhaserOrTorpedo(d) ? 2 : 4) << d;
    EXPECT_EQ(s.STATUS(1, 0), 0);
  }
  {
    GameState s = oneShip(22);
    fitOutShip(s, 1);
    int notFitted = 0;
    for (int d = 1; d <= 39; ++d) notFitted += s.STATUS(1, d) == -1;
    EXPECT_EQ(notFitted, 31);
    EXPECT_EQ(s.STATUS(1, 12), 2);
    EXPECT_EQ(s.STATUS(1, 9), 4);
    EXPECT_EQ(s.STATUS(1, 37), -1);
  }
  {
    GameState s = oneShip(1);
    fitOutShip(s, 1);
    for (int d : {1, 5, 9, 11, 16, 17, 19, 32, 36, 37, 38, 39}) EXPECT_EQ(s.STATUS(1, d), 4) << d;
    for (int d : {12, 24}) EXPECT_EQ(s.STATUS(1, d), 2) << d;
    for (int d : {2, 10, 13, 28, 33}) EXPECT_EQ(s.STATUS(1, d), -1) << d;
  }
}

TEST(ShipFitOut, ATypeWithoutARowChangesNothing) {
  for (int16_t type : {0, 23, -1}) {
    SCOPED_TRACE("type " + std::to_string(type));
    GameState s = oneShip(type);
    GameState before = s;
    fitOutShip(s, 1);
    EXPECT_EQ(s, before);
  }
}

}  // namespace
}  // namespace vx
