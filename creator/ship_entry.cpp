// The ship entry, ship by ship: side and culture, fleet and type, then the
// summary, the fit-out, the name, position, motion and stores, and the
// commit into the galaxy.
#include "creator/ship_type_table.h"
#include "creator/vxcreate.h"
#include "runtime/numtext.h"
#include "runtime/rounding.h"
#include "scenario/location.h"
#include "scenario/ship_types.h"

namespace vx {

namespace {
constexpr size_t kShownFleetName = 34;

// A number as its decimal digits, without the blanks a printed number has.
std::string digits(int32_t n) {
  return Standard::TRIM(rt::numberText(n));
}

// One entry of a numbered list: "1.  Name" below 10, "10. Name" from 10 on.
std::string listEntry(int j, const std::string& name) {
  return digits(j) + ". " + (j < 10 ? " " : "") + name;
}
}  // namespace

// The order of the four steps matters: the summary looks up names by the side, fleet and type
// chosen in the first two, and the commit needs the position and fit-out made in the third. Each
// ship is committed before the next one is begun.
void VxCreate::shipEntry() {
  for (int16_t I = 1; I <= state_.TOTSHIPNUM; ++I) {
    sideAndCulture(I);
    fleetAndType(I);
    summaryAndStores(I);
    commitShip(I);
  }
}

void VxCreate::shipNumberLine(int16_t I) {
  rt_.print(" Ship Number:");
  rt_.printNumber(static_cast<int32_t>(I));
  rt_.lineEnd();
}

void VxCreate::sideAndCulture(int16_t I) {
  SHIPS& ship = state_.SHIP(I);
  rt_.clearScreen();
  rt_.lineEnd();
  shipNumberLine(I);
  rt_.lineEnd();
  ship.PLAYER = 1;
  askInt16(4, 2, "Side (1-10)", ship.SIDENUM, 1, SIDE_.ubound());
  rt_.lineEnd();
  rt_.printLine(" The Known Races of the Galaxy:");
  for (int j = 1; j <= 10; ++j) {
    // Entries 1 to 10 fill rows 6 to 15, so "Other" continues the list on row 16.
    rt_.locate(j + 5, 40);
    rt_.printLine(listEntry(j, SIDE_(j)));
  }
  rt_.locate(16, 40);
  rt_.printLine("11. Other");
  int16_t CULT = 0;
  askInt16(19, 2, "Culture (1-11)", CULT, 1, 11);
  // Choices 1 to 10 take the culture's name from the same list the sides use; only 11 goes on to
  // ask for a typed one.
  if (CULT <= 10) {
    ship.CULTURENAME = SIDE_(CULT);
    return;
  }
  rt_.locate(19, 2);
  rt_.print(" Culture Name: ");
  // The length of the blank text sets the width of the field, here 10 characters. Esc leaves it
  // unchanged, so the culture name is then blank.
  std::string CULTURE(10, ' ');
  fieldColours();
  std_.FIELDEDITOR(CULTURE, 0);
  normalColours();
  ship.CULTURENAME = CULTURE;
}

void VxCreate::fleetAndType(int16_t I) {
  SHIPS& ship = state_.SHIP(I);
  rt_.clearScreen();
  rt_.lineEnd();
  shipNumberLine(I);
  rt_.lineEnd();
  rt_.printLine(" Culture: " + ship.CULTURENAME.str());
  askInt16(6, 2, "Fleet Number (1-" + digits(state_.TOTFLEETNUM) + ")", ship.FLEETNUM, 1,
           state_.TOTFLEETNUM);
  // Blanks columns 2 to 79 of the question's row, so that the fleet name can take its place
  // without leftovers.
  rt_.locate(6, 2);
  rt_.print(std::string(78, ' '));
  rt_.locate(6, 2);
  std::string FLTN = Standard::TRIM(state_.FLEET(ship.FLEETNUM).FLEETNAME.str());
  // Cuts the shown copy only; the stored fleet name keeps its full length.
  if (FLTN.size() > kShownFleetName) FLTN = FLTN.substr(0, kShownFleetName);
  rt_.printLine("Fleet Name: " + FLTN);
  rt_.lineEnd();
  // The list fills rows 2 to 23. It has to be drawn after row 6 is blanked, because entry 5 stands
  // on that row from column 40 and would be wiped out.
  for (int16_t j = 1; j <= 22; ++j) {
    rt_.locate(j + 1, 40);
    rt_.print(listEntry(j, TYPESHIP(j)));
  }
  askInt16(8, 2, "Ship Type (1-22)", ship.SHIPTYPE, 1, 22);
}

void VxCreate::summaryAndStores(int16_t I) {
  SHIPS& ship = state_.SHIP(I);
  rt_.clearScreen();
  rt_.lineEnd();
  shipNumberLine(I);
  rt_.lineEnd();
  rt_.printLine(" Side: " + SIDE_(ship.SIDENUM));
  rt_.lineEnd();
  rt_.printLine(" Fleet Name: " + Standard::TRIM(state_.FLEET(ship.FLEETNUM).FLEETNAME.str()));
  rt_.lineEnd();
  rt_.printLine(" Ship Type: " + TYPESHIP(ship.SHIPTYPE));
  rt_.lineEnd();

  // Must come after the type is chosen and before the questions below, whose upper limits for
  // velocity, fuel, energy and torpedoes are the maxima it sets.
  fitOutShip(state_, I);

  rt_.locate(10, 2);
  std::string SHIPN(25, ' ');
  rt_.print("Ship's Name: ");
  fieldColours();
  std_.FIELDEDITOR(SHIPN, 0);
  ship.SHIPNAME = SHIPN;
  normalColours();
  // Column 15 is where the field began: column 2 plus the 13 characters of the label. The stored
  // name is printed over it in the normal colours.
  rt_.locate(10, 15);
  rt_.printLine(ship.SHIPNAME.str());

  const std::string galaxy = digits(state_.QUADSIZE) + ")";
  askInt16(12, 2, "Quadrant X-Coordinate (1-" + galaxy, ship.QUADX, 1, state_.QUADSIZE);
  askInt16(13, 2, "Quadrant Y-Coordinate (1-" + galaxy, ship.QUADY, 1, state_.QUADSIZE);
  askReal(15, 2, "Sector X-Coordinate (1-" + digits(10) + ")", ship.SECTX, 1.0f, 10.0f);
  askReal(16, 2, "Sector Y-Coordinate (1-" + digits(10) + ")", ship.SECTY, 1.0f, 10.0f);
  askInt16(18, 2, "Course (000-360)", ship.COURSE, 0, 360);
  askInt16(20, 2, "Velocity (0-" + digits(ship.MAXVELOCITY) + ")", ship.VELOCITY, 0,
           ship.MAXVELOCITY);
  askInt16(12, 50, "Fuel (0-" + digits(ship.MAXFUEL) + ")", ship.FUEL, 0, ship.MAXFUEL);
  askInt16(14, 50, "Energy (0-" + digits(ship.MAXENERGY) + ")", ship.ENERGY, 0, ship.MAXENERGY);
  if (ship.MAXTORPEDOES > 0)
    askInt16(16, 50, "Torpedoes (0-" + digits(ship.MAXTORPEDOES) + ")", ship.TORPEDOES, 0,
             ship.MAXTORPEDOES);
}

void VxCreate::commitShip(int16_t I) {
  SHIPS& ship = state_.SHIP(I);
  ship.NEWCOURSE = ship.COURSE;
  ship.NEWVELOCITY = ship.VELOCITY;
  rt_.clearScreen();
  state_.LOCATION(ship.QUADX, ship.QUADY) += SECTORENCODE(I, ship.SECTX, ship.SECTY);
  FLEETS& fleet = state_.FLEET(ship.FLEETNUM);
  fleet.SHIPCOUNT = rt::wrap16(fleet.SHIPCOUNT + 1);
  // Relies on the fit-out having filled STATUS; before it, every device still reads -1.
  for (int16_t d = 1; d <= kDeviceCount; ++d) state_.CONTROL(I, d) = state_.STATUS(I, d);
}

}  // namespace vx
