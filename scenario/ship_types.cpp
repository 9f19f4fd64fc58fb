/*
 * Turns ship type and device numbers into names, and reduces a ship's entries in the shared STATUS
 * and DAMGE arrays to counts and an average. A negative status marks a device that is not fitted,
 * and both the counts and the average leave it out. Numbers are checked against the bounds before
 * they index anything, and sums are built in 32 bits before they are narrowed.
 */
#include "scenario/ship_types.h"

#include <algorithm>
#include <array>

namespace vx {

namespace {

constexpr std::array<const char*, 22> kShipTypeNames = {
    "Patrol",        "Corvette",      "Torpedo Craft", "Frigate",        "Destroyer",
    "Light Cruiser", "Heavy Cruiser", "Monitor",       "Battle Cruiser", "Battleship",
    "Dreadnought",   "Death Star",    "Space Station", "Space Outpost",  "Space Dock",
    "Sensor Ship",   "Fueler",        "Repair Ship",   "Freighter",      "Transport",
    "Tanker",        "Barge"};

// Entry d - 1 names device d, so the order must agree with the device constants: entries 4 to 7
// are impulse engines 5 to 8. An entry left out would leave a null pointer at the end.
constexpr std::array<const char*, kDeviceCount> kDeviceNames = {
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

int16_t saturate16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

std::string TYPESHIP(int16_t TYPENUM) {
  if (TYPENUM < 1 || TYPENUM > static_cast<int16_t>(kShipTypeNames.size())) return "";
  return kShipTypeNames[static_cast<size_t>(TYPENUM - 1)];
}

std::string DEVICE(int16_t DEVNUM) {
  if (DEVNUM < 1 || DEVNUM > kDeviceCount) return "";
  return kDeviceNames[static_cast<size_t>(DEVNUM - 1)];
}

template <class Match>
int16_t ShipDevices::countDevices(int16_t S, int16_t FIRST, int16_t LAST, Match match) const {
  int16_t count = 0;
  // The 32-bit counter lets the loop end when LAST is 32767, which an int16_t could never exceed.
  for (int32_t d = FIRST; d <= LAST; ++d) {
    if (g_.STATUS.inRange(S, d) && match(g_.STATUS(S, d))) ++count;
  }
  return count;
}

int16_t ShipDevices::DEVICENUM(int16_t S, int16_t FIRST, int16_t LAST) const {
  return countDevices(S, FIRST, LAST, [](int16_t status) { return status >= 0; });
}

int16_t ShipDevices::DEVICEUP(int16_t S, int16_t FIRST, int16_t LAST) const {
  return countDevices(S, FIRST, LAST, [](int16_t status) { return status == kDeviceUp; });
}

int16_t ShipDevices::TOTENERGY(int16_t S) const {
  if (!g_.SHIP.inRange(S)) return 0;
  const SHIPS& ship = g_.SHIP(S);
  // Summed in 32 bits: 20000 plus four stores of 5000 is 40000, returned as 32767.
  int32_t total = int32_t{ship.ENERGY} + ship.STORE1 + ship.STORE2 + ship.STORE3 + ship.STORE4;
  return saturate16(total);
}

int16_t ShipDamage::DAMAGECALC(int16_t S) {
  int32_t n = 0;
  int32_t t = 0;
  for (int16_t d = 1; d <= kDeviceCount; ++d) {
    if (!g_.STATUS.inRange(S, d) || g_.STATUS(S, d) < 0) continue;
    ++n;
    // A fitted device without a DAMGE cell still counts in n, as undamaged.
    if (g_.DAMGE.inRange(S, d)) t += g_.DAMGE(S, d);
  }
  if (n == 0) {
    if (g_.DEBUG == 1) con_.exitNow();
    return 0;
  }
  // Integer division rounded towards minus infinity.
  int32_t q = t / n;
  // Division truncates towards zero: a total of -7 over 2 devices gives -3, stepped down to -4.
  if ((t % n != 0) && (t < 0)) --q;
  // Slight damage still shows: 3 over 5 devices gives 0, raised to 1.
  if (q == 0 && t > 0) q = 1;
  return saturate16(q);
}

}  // namespace vx
