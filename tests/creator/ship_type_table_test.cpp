/*
 * Checks fitOutShip against a second, hand-written copy of the ship type table, so a change to a
 * type has to be made in both places. Each row is run on a small state whose fields hold marker
 * values. The expected state is a copy taken before the call, to which just the row's own changes
 * are applied, and the two are compared whole at the end. That way a value missing from the
 * fit-out fails as surely as one written where it should not be. Types without a row must leave
 * the state as it was.
 */
#include "creator/ship_type_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace vx {
namespace {

// A state with two ships of the type, every device not fitted, as the galaxy
// creation leaves it.
GameState twoShips(int16_t type) {
  GameState s;
  s.SHIP.dim(2);
  s.STATUS.dim(2, 39);
  s.CONTROL.dim(2, 39);
  s.DAMGE.dim(2, 39);
  // Both ships get the same type, so a fit-out that reached beyond the ship asked for would show
  // up on the other one.
  for (int i = 1; i <= 2; ++i) {
    // Device 0 is passed over here and keeps the value that dim gave it.
    for (int d = 1; d <= 39; ++d) s.STATUS(i, d) = -1;
    s.SHIP(i).SHIPTYPE = type;
  }
  return s;
}

// The ship record fields of the ten numbers of a row, in the table's order.
const std::array<int16_t SHIPS::*, 10> kNumberFields = {
    &SHIPS::TURNRATE, &SHIPS::MAXVELOCITY, &SHIPS::MAXFUEL, &SHIPS::MAXENERGY,
    &SHIPS::RATING1,  &SHIPS::RATING2,     &SHIPS::RATING3, &SHIPS::MAXTORPEDOES,
    &SHIPS::RATING4,  &SHIPS::RATING5};

// The value lies outside the range of int16_t, so it can never equal a number a ship field holds.
// This is why the rows store their numbers as int.
constexpr int kOut = -100000;    // a number the row leaves out
// No row holds a negative number, so -7 tells a field left alone from one set to 0. Types 13 and
// 14 differ in just this way: the first leaves out turn rate and maximum velocity, the second sets
// both to 0.
constexpr int16_t kBefore = -7;  // what a field holds before the fit-out

TEST(ShipFitOut, FitsEachTypeAsItsRow) {
  struct Row {
    int16_t type;
    const char* className;
    // The codes are unsigned bytes because some, such as 240, lie above the signed range.
    std::array<uint8_t, 3> symbol;  // code page 437 codes
    // Numbers and fields are matched by position, so a reordering here must be made in
    // kNumberFields as well.
    std::array<int, 10> numbers;    // TURNRATE ... RATING5, as kNumberFields
    // A device named in neither list must stay at -1. For a Patrol, device 11 becomes 4, device 12
    // becomes 2 and device 13 stays as it was.
    std::vector<int> up;            // status 4
    std::vector<int> fittedOff;     // status 2
  };
  // clang-format off
  const Row rows[] = {
      {1, "Patrol", {123, 43, 125}, {60, 8, 100, 500, 150, 10, 50, kOut, 50, kOut},
       {1, 5, 9, 11, 16, 17, 19, 32, 36, 37, 38, 39},
       {12, 24}},
      {2, "Corvette", {123, 61, 125}, {80, 10, 150, 700, 200, 10, 50, kOut, 50, kOut},
       {1, 5, 9, 11, 16, 17, 19, 20, 32, 36, 37, 38, 39},
       {12, 24, 25}},
      {3, "Torpedo Craft", {40, 61, 41}, {80, 10, 150, 800, 200, 10, kOut, 4, 50, kOut},
       {1, 5, 9, 11, 16, 17, 19, 32, 36, 37, 38, 39},
       {12, 28, 29}},
      {4, "Frigate", {40, 43, 41}, {90, 12, 200, 1000, 250, 10, 100, 4, 100, 10},
       {1, 5, 6, 9, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39},
       {12, 24, 28}},
      {5, "Destroyer", {60, 43, 62}, {60, 10, 300, 1500, 200, 10, 150, 8, 150, 20},
       {1, 2, 5, 6, 9, 11, 16, 17, 18, 19, 20, 23, 32, 33, 36, 37, 38, 39},
       {12, 24, 25, 28, 29}},
      {6, "Light Cruiser", {91, 43, 93}, {50, 10, 600, 2000, 300, 10, 200, 12, 200, 30},
       {1, 2, 5, 6, 9, 10, 11, 16, 17, 18, 19, 20, 23, 32, 33, 34, 36, 37, 38, 39},
       {12, 13, 24, 25, 28, 29}},
      {7, "Heavy Cruiser", {123, 35, 125}, {40, 8, 750, 2700, 300, 10, 250, 16, 250, 40},
       {1, 2, 3, 5, 6, 7, 9, 10, 11, 16, 17, 18, 19, 20, 21, 23, 32, 33, 34, 36, 37, 38, 39},
       {12, 13, 24, 25, 26, 28, 29, 30}},
      {8, "Monitor", {60, 233, 62}, {10, 2, 1000, 3500, 350, 10, 350, kOut, 350, 60},
       {1, 2, 3, 5, 9, 11, 16, 17, 19, 20, 32, 33, 36, 37, 38, 39},
       {12, 13, 24, 25}},
      {9, "BattleCruiser", {40, 35, 41}, {30, 8, 1200, 4200, 350, 10, 300, 20, 300, 50},
       {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 16, 17, 18, 19, 20, 21, 23, 32, 33, 34, 35, 36, 37, 38,
        39},
       {12, 13, 14, 24, 25, 26, 28, 29, 30}},
      {10, "Battleship", {60, 35, 62}, {20, 6, 1800, 5400, 450, 10, 350, 24, 350, 60},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37,
        38, 39},
       {12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31}},
      {11, "Dreadnought", {91, 35, 93}, {20, 6, 2000, 6000, 500, 10, 400, 28, 400, 70},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37,
        38, 39},
       {12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31}},
      {12, "Death Star", {45, 43, 79}, {5, 2, 8000, 16000, 2000, 10, 4000, kOut, 1500, 100},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39},
       {12, 13, 14, 15, 24}},
      {13, "Space Station", {62, 79, 60}, {kOut, kOut, 5000, 12000, 1000, 10, 500, 150, 600, 80},
       {1, 2, 3, 4, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39},
       {12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31}},
      {14, "Space Outpost", {62, 61, 60}, {0, 0, 3000, 6000, 500, 10, 250, 50, 300, 40},
       {1, 2, 11, 16, 17, 18, 19, 20, 23, 32, 33, 36, 37, 38, 39},
       {12, 13, 24, 25, 28, 29}},
      {15, "Space Dock", {62, 43, 60}, {0, 0, 2000, 2000, 300, 10, kOut, kOut, 200, 20},
       {1, 2, 11, 16, 17, 36, 37, 38, 39},
       {12, 13}},
      {16, "Sensor Ship", {41, 73, 40}, {30, 8, 200, 1000, 150, 10, 100, kOut, 100, 10},
       {1, 2, 5, 6, 9, 11, 16, 17, 18, 19, 23, 36, 37, 38, 39},
       {12, 24}},
      {17, "Fueler", {43, 232, 43}, {30, 10, 3000, 2000, 300, 10, 200, 50, 200, 20},
       {1, 2, 5, 6, 9, 10, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39},
       {12, 13, 24}},
      {18, "Repair Ship", {43, 88, 43}, {20, 6, 1000, 1000, 200, 10, 100, kOut, 100, kOut},
       {1, 2, 5, 9, 11, 16, 17, 19, 36, 37, 38, 39},
       {12, 24}},
      {19, "Freighter", {240, 79, 240}, {10, 2, 200, 200, 100, 10, kOut, kOut, 25, kOut},
       {1, 5, 9, 11, 16, 36, 37, 38, 39},
       {12}},
      {20, "Transport", {40, 240, 41}, {10, 2, 200, 200, 100, 10, kOut, kOut, 25, kOut},
       {1, 5, 9, 11, 16, 36, 37, 38, 39},
       {12}},
      {21, "Tanker", {43, 79, 43}, {10, 2, 1000, 200, 100, 10, kOut, kOut, 25, kOut},
       {1, 5, 9, 11, 16, 36, 37, 38, 39},
       {12}},
      {22, "Barge", {45, 79, 45}, {60, kOut, 1000, 100, 50, 10, kOut, kOut, 25, kOut},
       {1, 9, 11, 16, 36, 38, 39},
       {12}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    GameState s = twoShips(row.type);
    SHIPS& ship = s.SHIP(1);
    // The markers go in before the expected state is copied, so a number the row leaves out is
    // expected to stay at -7.
    for (auto field : kNumberFields) ship.*field = kBefore;
    // These fields belong to the player's choices and the stores. They get values other than their
    // defaults so that a fit-out that cleared the record would be caught.
    ship.PLAYER = 1;
    ship.FLEETNUM = 2;
    ship.SIDENUM = 3;
    ship.CULTURENAME = "Zornian";
    ship.SHIPNAME = "Vigilant";
    ship.ENERGY = 5;
    ship.TORPEDOES = 9;
    ship.STORE1 = 11;
    // The copy must be taken after the markers are set and before the fit-out; taken later, it
    // would hold the very changes under test.
    GameState want = s;
    fitOutShip(s, 1);

    // The class name is a field of 14 characters: "Patrol" comes back with eight blanks after it.
    EXPECT_EQ(ship.CLASSNAME.str(),
              row.className + std::string(14 - std::strlen(row.className), ' '));
    EXPECT_EQ(ship.SYMBOL.bytes(), row.symbol);
    // Name and symbol have just been checked against the row, so they are taken over as they are
    // and the whole comparison below turns on the rest.
    want.SHIP(1).CLASSNAME = ship.CLASSNAME;
    want.SHIP(1).SYMBOL = ship.SYMBOL;
    for (size_t f = 0; f < 10; ++f) {
      if (row.numbers[f] != kOut)
        want.SHIP(1).*kNumberFields[f] = static_cast<int16_t>(row.numbers[f]);
    }
    // The two lists are applied to the copy alone; devices outside them keep the -1 from twoShips.
    for (int d : row.up) want.STATUS(1, d) = 4;
    for (int d : row.fittedOff) want.STATUS(1, d) = 2;
    // The single checks come before the whole comparison because they name the number or device
    // that is wrong, which a mismatch of two states would not.
    for (size_t f = 0; f < 10; ++f)
      EXPECT_EQ(ship.*kNumberFields[f], want.SHIP(1).*kNumberFields[f]) << "number " << f;
    for (int d = 0; d <= 39; ++d) EXPECT_EQ(s.STATUS(1, d), want.STATUS(1, d)) << "device " << d;
    // Nothing else of the ship, no other ship and no other array changes.
    EXPECT_EQ(s, want);
  }
}

TEST(ShipFitOut, ATypeWithoutARowChangesNothing) {
  // 0 and 23 lie just outside the types 1 to 22, and -1 stands for negative input.
  for (int16_t type : {0, 23, -1}) {
    SCOPED_TRACE("type " + std::to_string(type));
    GameState s = twoShips(type);
    // Here the copy needs no changes, as even the device states must stay at -1.
    GameState before = s;
    fitOutShip(s, 1);
    EXPECT_EQ(s, before);
  }
}

}  // namespace
}  // namespace vx
