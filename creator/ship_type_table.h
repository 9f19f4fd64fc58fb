// The ship type table: for each of the 22 ship types its class name, map
// symbol, ten characteristic numbers and the devices it carries, and the
// fit-out that applies one row to a new ship.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "suite/game_state.h"

namespace vx {

// A set of device numbers 1 to 39, one bit each.
using DeviceSet = uint64_t;

constexpr DeviceSet devices(std::initializer_list<int> numbers) {
  DeviceSet set = 0;
  for (int d : numbers) set |= DeviceSet{1} << d;
  return set;
}

constexpr bool carries(DeviceSet set, int device) {
  return ((set >> device) & 1) != 0;
}

// The ten numbers of a row, in the order of kShipTypeFields. A number the
// row leaves out is empty, and the fit-out does not touch its field.
using ShipTypeNumbers = std::array<std::optional<int16_t>, 10>;

struct ShipTypeRow {
  int16_t type;
  std::string_view className;  // stored padded to CLASSNAME's 14 characters
  std::string_view symbol;     // three code page 437 characters
  ShipTypeNumbers numbers;
  DeviceSet up;         // status 4
  DeviceSet fittedOff;  // status 2: fitted, not up
};

// The ship record fields the ten numbers of a row go into, in order.
inline constexpr std::array<int16_t SHIPS::*, 10> kShipTypeFields = {
    &SHIPS::TURNRATE, &SHIPS::MAXVELOCITY, &SHIPS::MAXFUEL, &SHIPS::MAXENERGY,
    &SHIPS::RATING1,  &SHIPS::RATING2,     &SHIPS::RATING3, &SHIPS::MAXTORPEDOES,
    &SHIPS::RATING4,  &SHIPS::RATING5};

extern const std::array<ShipTypeRow, 22> kShipTypeTable;

// Fits out ship I by its SHIPTYPE: class name, symbol, the numbers the row
// gives and the status of the devices it carries. Other fields and devices
// keep what they hold; a type without a row changes nothing.
void fitOutShip(GameState& state, int16_t I);

}  // namespace vx
