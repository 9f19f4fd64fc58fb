// The course, velocity and position one ship makes this turn under its
// orders, within what its thrusters, impulse engines and the rule of gradual
// acceleration allow. Nothing here changes the game state.
#pragma once

#include <cstdint>

#include "scenario/ship_types.h"
#include "suite/game_state.h"

namespace vx {

// Why a ship's own equipment held an order back.
inline constexpr int16_t kNotHeld = 0;
inline constexpr int16_t kCourseHeldNoThruster = 1;
inline constexpr int16_t kVelocityHeldAtZero = 1;
inline constexpr int16_t kVelocityHeldBelowOrder = 2;

class OwnMotion {
 public:
  explicit OwnMotion(const GameState& state) : g_(state), devices_(state) {}

  // The course of ship S this turn (0-360): turned from COURSE towards
  // NEWCOURSE the shorter way by at most TURNRATE (half of it, rounded, with
  // one of two thrusters up); held at COURSE with HELD 1 when no thruster is
  // up. An attached ship takes the COURSE of the ship it is attached to.
  void OWNCOURSE(int16_t S, int16_t& CSE, int16_t& HELD) const;

  // The velocity of ship S this turn and the lowest velocity allowed
  // (MINVEL): towards NEWVELOCITY by at most half the current velocity
  // (at least 1), within MAXVELOCITY and the share of impulse engines up.
  // HELD is 1 when the engines hold it at 0, 2 when above 0 but below the
  // order. An attached ship takes the VELOCITY of the ship it is attached to
  // and leaves MINVEL as it was.
  void OWNVELOCITY(int16_t S, int16_t& VEL, int16_t& MINVEL, int16_t& HELD) const;

  // Where ship S ends this turn, inside the galaxy or not.
  void OWNPOSIT(int16_t S, int16_t& NXQ, int16_t& NYQ, int16_t& NXS, int16_t& NYS) const;

 private:
  // The ship that S is attached to, or null when it moves by itself (also
  // when ATTACHEDTO names no ship of the game).
  const SHIPS* leader(const SHIPS& ship) const;

  const GameState& g_;
  ShipDevices devices_;
};

}  // namespace vx
