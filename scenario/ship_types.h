// The names of ship types and devices, and the small functions that read a
// ship's devices and stores.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

// Device numbers of the groups the movement rules read.
inline constexpr int16_t kFirstImpulseEngine = 5;
inline constexpr int16_t kLastImpulseEngine = 8;
inline constexpr int16_t kFirstThruster = 9;
inline constexpr int16_t kLastThruster = 10;
inline constexpr int16_t kDeviceCount = 39;
// The status code of a device that is fitted and working.
inline constexpr int16_t kDeviceUp = 4;

// The name of ship type 1-22; the empty text for any other number.
std::string TYPESHIP(int16_t TYPENUM);
// The name of device 1-39; the empty text for any other number.
std::string DEVICE(int16_t DEVNUM);

// Counts over a ship's devices (STATUS) and its energy. A ship or device
// number outside the arrays is a ship or device with nothing fitted.
class ShipDevices {
 public:
  explicit ShipDevices(const GameState& state) : g_(state) {}

  // How many of devices FIRST to LAST of ship S are fitted (status 0 or more).
  int16_t DEVICENUM(int16_t S, int16_t FIRST, int16_t LAST) const;
  // How many of devices FIRST to LAST of ship S are up (status exactly 4).
  int16_t DEVICEUP(int16_t S, int16_t FIRST, int16_t LAST) const;
  // ENERGY plus the four stores, held to the 16-bit range (0 for a ship
  // outside the ship array).
  int16_t TOTENERGY(int16_t S) const;

 private:
  template <class Match>
  int16_t countDevices(int16_t S, int16_t FIRST, int16_t LAST, Match match) const;
  const GameState& g_;
};

class ShipDamage {
 public:
  ShipDamage(const GameState& state, rt::Console& console) : g_(state), con_(console) {}

  // The average damage over the fitted devices of ship S, rounded down, and
  // at least 1 when the total is positive. A ship with no fitted device gives
  // 0, except in debug mode, where the program ends at once.
  int16_t DAMAGECALC(int16_t S);

 private:
  const GameState& g_;
  rt::Console& con_;
};

}  // namespace vx
