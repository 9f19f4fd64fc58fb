// The scenario creator VXCREATE: one user types in a whole scenario (the
// stardate, the galaxy's size, the fleets and every ship) and hands it to
// the command processor through the chain file.
//
// Each phase is one method, run once and in the order of run(), so that a
// phase can also be run alone on a prepared state.
#pragma once

#include <cstdint>
#include <string>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/console.h"
#include "suite/game_state.h"

namespace vx {

class VxCreate {
 public:
  explicit VxCreate(rt::Console& console);

  // The whole program; ends through the hand-over.
  [[noreturn]] void run();

  // The phases, in the order run() takes them.
  void startup();
  void setUp();
  void instructionsOffer();
  void stardateEntry();
  void galaxyDimensions();
  void galaxyCreation();
  void fleetNaming();
  void shipEntry();
  [[noreturn]] void handOver();

  // The ship entry of one ship: its three screens, then the commit.
  void sideAndCulture(int16_t I);
  void fleetAndType(int16_t I);
  void summaryAndStores(int16_t I);
  void commitShip(int16_t I);

  GameState& state() { return state_; }
  // The ten race names, 1 to 10.
  const rt::Array1<std::string>& SIDE() const { return SIDE_; }

 private:
  // A numeric prompt at a fixed place, asked again there until the value
  // lies within its bounds (both accepted). The value read is kept in the
  // target even while it is out of range.
  void askInt16(int row, int col, const std::string& text, int16_t& target, int lo, int hi,
                bool beepFirst = false);
  void askReal(int row, int col, const std::string& text, float& target, float lo, float hi);
  // The row " Ship Number: n " with its line end.
  void shipNumberLine(int16_t I);
  // Black on white while a field is edited, white on blue otherwise.
  void fieldColours() { rt_.setColours(0, 7); }
  void normalColours() { rt_.setColours(7, 1); }

  rt::Console& rt_;
  GameState state_;
  MouseShim mouse_;
  Standard std_;
  rt::Array1<std::string> SIDE_;
};

}  // namespace vx
