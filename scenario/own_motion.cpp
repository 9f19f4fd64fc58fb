/*
 * Works out one ship's course and velocity separately from its orders and working devices, each
 * time first asking leader whether the ship follows another. OWNPOSIT feeds both results to
 * CSESPD, so the position agrees with what the other two methods report.
 */
#include "scenario/own_motion.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/rounding.h"
#include "scenario/geometry.h"

namespace vx {

// Follows one link only: a ship attached to an attached ship gets that ship's stored values, so a
// ring of attachments cannot loop.
const SHIPS* OwnMotion::leader(const SHIPS& ship) const {
  int16_t other = ship.ATTACHEDTO;
  if (other < 1 || other > g_.TOTSHIPNUM || !g_.SHIP.inRange(other)) return nullptr;
  return &g_.SHIP(other);
}

void OwnMotion::OWNCOURSE(int16_t S, int16_t& CSE, int16_t& HELD) const {
  const SHIPS& ship = g_.SHIP(S);
  HELD = kNotHeld;
  if (const SHIPS* other = leader(ship)) {
    CSE = courseWithinCircle(other->COURSE);
    return;
  }
  int16_t course = courseWithinCircle(ship.COURSE);
  int16_t up = devices_.DEVICEUP(S, kFirstThruster, kLastThruster);
  if (up == 0) {
    CSE = course;
    HELD = kCourseHeldNoThruster;
    return;
  }
  // A negative turning rate would turn the ship away from its order.
  int32_t r = std::max<int16_t>(ship.TURNRATE, 0);
  if (devices_.DEVICENUM(S, kFirstThruster, kLastThruster) == 2 && up == 1) {
    r = rt::toInt16(r * 0.5);
  }

  // Add 360 to the smaller of the two when they are more than 180 apart, so
  // that the turn goes the shorter way, through 0.
  int32_t c = course;
  // With course 350, order 10 and rate 15, n becomes 370 and the result 365, which is reduced to
  // 5. At exactly 180 apart nothing is added.
  int32_t n = courseWithinCircle(ship.NEWCOURSE);
  if (c < 90 && n > c + 180) c += 360;
  if (n < 90 && c > n + 180) n += 360;
  if (c > 270 && n < c - 180) n += 360;
  if (n > 270 && c < n - 180) c += 360;

  int32_t result;
  if (std::abs(c - n) < r) {
    result = n;
  } else {
    result = n < c ? c - r : c + r;
  }
  if (result > 360) result -= 360;
  CSE = static_cast<int16_t>(result);
}

void OwnMotion::OWNVELOCITY(int16_t S, int16_t& VEL, int16_t& MINVEL, int16_t& HELD) const {
  const SHIPS& ship = g_.SHIP(S);
  HELD = kNotHeld;
  if (const SHIPS* other = leader(ship)) {
    VEL = other->VELOCITY;
    return;
  }
  // Worked in 32 bits, so that velocities near the 16-bit limits cannot
  // overflow; every result lies between the current velocity's bounds.
  int32_t v = ship.VELOCITY;
  // The minimum of 1 lets a ship at rest start moving.
  int32_t a = std::max<int32_t>(rt::toInt16(v * 0.5), 1);
  int32_t maxv = std::min<int32_t>(v + a, ship.MAXVELOCITY);
  int32_t minv = std::max<int32_t>(v - a, 0);

  int32_t nv = std::min<int32_t>(ship.NEWVELOCITY, maxv);
  // The lower bound is applied last and so wins: at velocity 10 with MAXVELOCITY 3, the ship still
  // makes 5.
  if (nv < minv) nv = minv;

  int32_t fitted = devices_.DEVICENUM(S, kFirstImpulseEngine, kLastImpulseEngine);
  int32_t up = devices_.DEVICEUP(S, kFirstImpulseEngine, kLastImpulseEngine);
  int32_t lim = 0;
  if (fitted >= 1) {
    lim = rt::toInt16(static_cast<double>(up) / fitted * ship.MAXVELOCITY);
  }
  if (lim > maxv) lim = maxv;
  // Lost engines slow a ship gradually: at velocity 10 with none up, lim rises from 0 to 5, so a
  // higher order gives VEL 5 and HELD 2. HELD 1 needs minv 0.
  if (lim < minv) lim = minv;

  MINVEL = static_cast<int16_t>(minv);
  if (nv <= lim) {
    VEL = static_cast<int16_t>(nv);
  } else {
    VEL = static_cast<int16_t>(lim);
    HELD = lim == 0 ? kVelocityHeldAtZero : kVelocityHeldBelowOrder;
  }
}

void OwnMotion::OWNPOSIT(int16_t S, int16_t& NXQ, int16_t& NYQ, int16_t& NXS, int16_t& NYS) const {
  const SHIPS& ship = g_.SHIP(S);
  int16_t xs = rt::toInt16(ship.SECTX);
  int16_t ys = rt::toInt16(ship.SECTY);
  int16_t course = 0;
  int16_t velocity = 0;
  int16_t held = 0;
  int16_t minv = 0;
  // Both calls write held, and its value is not passed on; callers wanting the reasons must call
  // the two methods themselves.
  OWNCOURSE(S, course, held);
  OWNVELOCITY(S, velocity, minv, held);
  CSESPD(ship.QUADX, ship.QUADY, xs, ys, course, velocity, NXQ, NYQ, NXS, NYS);
}

}  // namespace vx
