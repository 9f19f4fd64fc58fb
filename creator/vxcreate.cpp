/*
 * Takes one user through a scenario's set-up on a text screen, gathering the answers in the shared
 * state_. START and setUp run before the prompts, because they prepare the state and dimension the
 * arrays the later phases rely on. The numeric prompts repeat until an answer fits, and the
 * finished state then goes to PeChain, which passes it on to VX.
 */
#include "creator/vxcreate.h"

#include "runtime/numtext.h"
#include "runtime/rounding.h"
#include "scenario/geometry.h"
#include "suite/chain.h"
#include "suite/instructions.h"
#include "suite/startup.h"

namespace vx {

namespace {
constexpr const char* kRaceNames[] = {"Federation", "Klargon",  "Zornian", "Hasmurd", "Robotron",
                                      "Farnnic",    "Chaldean", "Phesian", "Hattian", "Alien"};
}  // namespace

VxCreate::VxCreate(rt::Console& console) : rt_(console), mouse_(console), std_(console, mouse_) {}

void VxCreate::run() {
  startup();
  setUp();
  instructionsOffer();
  stardateEntry();
  galaxyDimensions();
  galaxyCreation();
  fleetNaming();
  shipEntry();
  handOver();
}

void VxCreate::startup() {
  START(rt_, state_);
}

void VxCreate::setUp() {
  state_.DEBUG = 0;
  state_.PROGMODE = 1;
  rt_.setScreenPages(0, 0);
  normalColours();
  rt_.clearScreen();
  rt_.locate(4, 22);
  rt_.printLine("Vexaria Scenario Creator   v0.1");
  // Dimensioning clears, so arrays a chain file may have brought come out
  // at the creator's own bounds, as on an ordinary start.
  fillDirectionTable(state_);
  state_.Q.dim(10, 10);
  SIDE_.dim(10);
  // The names sit at 0 to 9 but races count from 1, so SIDE_(1) is Federation and SIDE_(10) is
  // Alien.
  for (int j = 1; j <= 10; ++j) SIDE_(j) = kRaceNames[j - 1];
}

void VxCreate::instructionsOffer() {
  InstructionsViewer(rt_, std_).show("VXCRINST.DOC");
}

void VxCreate::stardateEntry() {
  // A random default the user may overtype: a draw of 120 offers 2620.
  state_.STARDATE = static_cast<int16_t>(std_.INTRND(500) + 2500);
  std::string STARD = Standard::TRIM(rt::numberText(state_.STARDATE));
  rt_.locate(10, 2);
  rt_.print("Stardate: ");
  fieldColours();
  std_.FIELDEDITOR(STARD, 1);
  normalColours();
  // The ten-character label starts at column 2 and ends at 11, so the number is printed from the
  // label's last blank, over the edited field.
  rt_.locate(10, 11);
  // The field holds digits and blanks only: the blanks are skipped, so at
  // most four digits make 0 to 9999.
  state_.STARDATE = rt::toInt16(rt::textToNumber(STARD));
  rt_.printNumber(static_cast<int32_t>(state_.STARDATE));
  rt_.lineEnd();
}

void VxCreate::galaxyDimensions() {
  askInt16(12, 2, "Galaxy Size (10-70)", state_.QUADSIZE, 10, 70, true);
  rt_.lineEnd();
  askInt16(14, 2, "Number of Fleets (1-250)", state_.TOTFLEETNUM, 1, 250, true);
  rt_.lineEnd();
  askInt16(16, 2, "Number of Ships (1-250)", state_.TOTSHIPNUM, 1, 250, true);
  rt_.lineEnd();
}

void VxCreate::handOver() {
  PeChain chain(rt_, state_);
  // Set before write(), which launches the program named here.
  chain.PETARGET = "VX";
  chain.write();
}

void VxCreate::askInt16(int row, int col, const std::string& text, int16_t& target, int lo, int hi,
                        bool beepFirst) {
  do {
    // Inside the loop, so it sounds at every asking, the first and each repeat: galaxy size 71
    // beeps and asks again, 70 ends the loop.
    if (beepFirst) rt_.beep();
    rt_.locate(row, col);
    target = rt_.readInt16(text);
  } while (target < lo || target > hi);
}

void VxCreate::askReal(int row, int col, const std::string& text, float& target, float lo,
                       float hi) {
  do {
    rt_.locate(row, col);
    target = rt_.readReal(text);
  } while (target < lo || target > hi);
}

}  // namespace vx
