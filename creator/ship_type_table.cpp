/*
 * Keeps the 22 ship types as constant rows and applies one of them to a ship that has its type
 * number set. A row gives the class name, the symbol, ten optional numbers and two device lists,
 * one for devices that start up and one for those fitted but off. The names and numbers go into
 * the ship's record, the devices into the ship's row of the status array. The ship entry calls
 * this between the choice of type and the questions about stores, which use the maxima as limits.
 */
#include "creator/ship_type_table.h"

#include "scenario/ship_types.h"

namespace vx {

namespace {
// Not the same as 0: a left-out number is never written to the ship, while a 0 is. The Space
// Outpost stores a MAXVELOCITY of 0; the Space Station leaves that field as it was.
constexpr std::nullopt_t na = std::nullopt;  // a number the type leaves out
}  // namespace

// Columns of the numbers: TURNRATE, MAXVELOCITY, MAXFUEL, MAXENERGY, RATING1,
// RATING2, RATING3, MAXTORPEDOES, RATING4, RATING5. Shields (12-15), phasers
// (24-27) and torpedo tubes (28-31) start fitted but not up; every other
// device a type carries starts up.
// clang-format off
const std::array<ShipTypeRow, 22> kShipTypeTable = {{
  {1, "Patrol", "{+}", {60, 8, 100, 500, 150, 10, 50, na, 50, na},
   devices({1, 5, 9, 11, 16, 17, 19, 32, 36, 37, 38, 39}), devices({12, 24})},
  {2, "Corvette", "{=}", {80, 10, 150, 700, 200, 10, 50, na, 50, na},
   devices({1, 5, 9, 11, 16, 17, 19, 20, 32, 36, 37, 38, 39}), devices({12, 24, 25})},
  {3, "Torpedo Craft", "(=)", {80, 10, 150, 800, 200, 10, na, 4, 50, na},
   devices({1, 5, 9, 11, 16, 17, 19, 32, 36, 37, 38, 39}), devices({12, 28, 29})},
  {4, "Frigate", "(+)", {90, 12, 200, 1000, 250, 10, 100, 4, 100, 10},
   devices({1, 5, 6, 9, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39}), devices({12, 24, 28})},
  {5, "Destroyer", "<+>", {60, 10, 300, 1500, 200, 10, 150, 8, 150, 20},
   devices({1, 2, 5, 6, 9, 11, 16, 17, 18, 19, 20, 23, 32, 33, 36, 37, 38, 39}),
   devices({12, 24, 25, 28, 29})},
  {6, "Light Cruiser", "[+]", {50, 10, 600, 2000, 300, 10, 200, 12, 200, 30},
   devices({1, 2, 5, 6, 9, 10, 11, 16, 17, 18, 19, 20, 23, 32, 33, 34, 36, 37, 38, 39}),
   devices({12, 13, 24, 25, 28, 29})},
  {7, "Heavy Cruiser", "{#}", {40, 8, 750, 2700, 300, 10, 250, 16, 250, 40},
   devices({1, 2, 3, 5, 6, 7, 9, 10, 11, 16, 17, 18, 19, 20, 21, 23, 32, 33, 34, 36, 37, 38, 39}),
   devices({12, 13, 24, 25, 26, 28, 29, 30})},
  {8, "Monitor", "<\xE9>", {10, 2, 1000, 3500, 350, 10, 350, na, 350, 60},
   devices({1, 2, 3, 5, 9, 11, 16, 17, 19, 20, 32, 33, 36, 37, 38, 39}),
   devices({12, 13, 24, 25})},
  {9, "BattleCruiser", "(#)", {30, 8, 1200, 4200, 350, 10, 300, 20, 300, 50},
   devices({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 16, 17, 18, 19, 20, 21, 23, 32, 33, 34, 35, 36, 37,
            38, 39}),
   devices({12, 13, 14, 24, 25, 26, 28, 29, 30})},
  {10, "Battleship", "<#>", {20, 6, 1800, 5400, 450, 10, 350, 24, 350, 60},
   devices({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35,
            36, 37, 38, 39}),
   devices({12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31})},
  {11, "Dreadnought", "[#]", {20, 6, 2000, 6000, 500, 10, 400, 28, 400, 70},
   devices({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35,
            36, 37, 38, 39}),
   devices({12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31})},
  {12, "Death Star", "-+O", {5, 2, 8000, 16000, 2000, 10, 4000, na, 1500, 100},
   devices({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39}),
   devices({12, 13, 14, 15, 24})},
  {13, "Space Station", ">O<", {na, na, 5000, 12000, 1000, 10, 500, 150, 600, 80},
   devices({1, 2, 3, 4, 11, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 37, 38, 39}),
   devices({12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31})},
  {14, "Space Outpost", ">=<", {0, 0, 3000, 6000, 500, 10, 250, 50, 300, 40},
   devices({1, 2, 11, 16, 17, 18, 19, 20, 23, 32, 33, 36, 37, 38, 39}),
   devices({12, 13, 24, 25, 28, 29})},
  {15, "Space Dock", ">+<", {0, 0, 2000, 2000, 300, 10, na, na, 200, 20},
   devices({1, 2, 11, 16, 17, 36, 37, 38, 39}), devices({12, 13})},
  {16, "Sensor Ship", ")I(", {30, 8, 200, 1000, 150, 10, 100, na, 100, 10},
   devices({1, 2, 5, 6, 9, 11, 16, 17, 18, 19, 23, 36, 37, 38, 39}), devices({12, 24})},
  {17, "Fueler", "+\xE8+", {30, 10, 3000, 2000, 300, 10, 200, 50, 200, 20},
   devices({1, 2, 5, 6, 9, 10, 11, 16, 17, 18, 19, 23, 32, 36, 37, 38, 39}),
   devices({12, 13, 24})},
  {18, "Repair Ship", "+X+", {20, 6, 1000, 1000, 200, 10, 100, na, 100, na},
   devices({1, 2, 5, 9, 11, 16, 17, 19, 36, 37, 38, 39}), devices({12, 24})},
  {19, "Freighter", "\xF0O\xF0", {10, 2, 200, 200, 100, 10, na, na, 25, na},
   devices({1, 5, 9, 11, 16, 36, 37, 38, 39}), devices({12})},
  {20, "Transport", "(\xF0)", {10, 2, 200, 200, 100, 10, na, na, 25, na},
   devices({1, 5, 9, 11, 16, 36, 37, 38, 39}), devices({12})},
  {21, "Tanker", "+O+", {10, 2, 1000, 200, 100, 10, na, na, 25, na},
   devices({1, 5, 9, 11, 16, 36, 37, 38, 39}), devices({12})},
  {22, "Barge", "-O-", {60, na, 1000, 100, 50, 10, na, na, 25, na},
   devices({1, 9, 11, 16, 36, 38, 39}), devices({12})},
}};
// clang-format on

void fitOutShip(GameState& state, int16_t I) {
  // SHIPTYPE must be set and the status array dimensioned before this runs.
  SHIPS& ship = state.SHIP(I);
  for (const ShipTypeRow& row : kShipTypeTable) {
    // Rows are found by their type number, not by their place in the table. A number that no row
    // has leaves the ship and its devices unchanged.
    if (row.type != ship.SHIPTYPE) continue;
    ship.CLASSNAME = std::string(row.className);
    ship.SYMBOL = std::string(row.symbol);
    // Number f of the row goes to field f of kShipTypeFields, so the two must keep the same order;
    // swapping two columns in one alone would store values in the wrong fields. For a Patrol,
    // TURNRATE becomes 60 and MAXVELOCITY 8, while MAXTORPEDOES is skipped.
    for (size_t f = 0; f < kShipTypeFields.size(); ++f)
      if (row.numbers[f]) ship.*kShipTypeFields[f] = *row.numbers[f];
    // A device in neither list keeps its earlier status, which is the -1 set by the galaxy
    // creation. For a Patrol, device 1 gets 4, device 12 gets 2 and device 2 stays at -1. Nothing
    // is cleared here, so a second call with another type would keep devices of the first. The
    // lists of a row share no device; if they did, the 2 would win, being written last.
    for (int16_t d = 1; d <= kDeviceCount; ++d) {
      if (carries(row.up, d)) state.STATUS(I, d) = 4;
      if (carries(row.fittedOff, d)) state.STATUS(I, d) = 2;
    }
    return;
  }
}

}  // namespace vx
