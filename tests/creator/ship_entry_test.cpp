// The ship entry: its three screens and the commit of a ship.
#include <gtest/gtest.h>

#include "creator/ship_type_table.h"
#include "creator_fixture.h"

namespace vx::testing {
namespace {

class CreatorShips : public CreatorTest {
 protected:
  // Ship I as the first two screens would leave it.
  void chosen(int16_t I, int16_t side, int16_t fleet, int16_t type) {
    // makeGalaxy must have run first, since it gives SHIP its bounds.
    SHIPS& ship = c->state().SHIP(I);
    ship.PLAYER = 1;
    ship.SIDENUM = side;
    // The culture is the same whatever side is passed, as the two are chosen independently.
    ship.CULTURENAME = "Klargon";
    ship.FLEETNUM = fleet;
    ship.SHIPTYPE = type;
  }
  SHIPS& ship(int16_t I) { return c->state().SHIP(I); }
};

TEST_F(CreatorShips, SideScreenAsksForTheSideAndShowsTheRaces) {
  // The arguments are the galaxy size, the number of fleets and the number of ships, here two so
  // that ship 2 exists.
  makeGalaxy(10, 1, 2);
  // The side refuses 0 and 11 and takes 10. The culture refuses the empty reply and 12 and takes
  // 3, which is Zornian.
  replies({"0", "11", "10", "", "12", "3"});
  phase([&] { c->sideAndCulture(2); });
  EXPECT_EQ(ship(2).PLAYER, 1);
  EXPECT_EQ(ship(2).SIDENUM, 10);
  // The name is a fixed field of ten characters, so shorter names come back padded with blanks.
  EXPECT_EQ(ship(2).CULTURENAME.str(), "Zornian   ");
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_EQ(cols(2, 1, 16), " Ship Number: 2 ");
  EXPECT_EQ(cols(4, 1, 17), " Side (1-10)? 10 ");
  EXPECT_EQ(cols(6, 1, 31), " The Known Races of the Galaxy:");
  // Race n stands on row n + 5, so the list fills rows 6 to 16 beside the prompts.
  EXPECT_EQ(cols(6, 40, 53), "1.  Federation");
  EXPECT_EQ(cols(10, 40, 51), "5.  Robotron");
  EXPECT_EQ(cols(15, 40, 48), "10. Alien");
  EXPECT_EQ(cols(16, 40, 48), "11. Other");
  // The 3 was typed over the refused 12 and leaves its 2 behind.
  EXPECT_EQ(cols(19, 2, 19), "Culture (1-11)? 32");
}

TEST_F(CreatorShips, CultureChoicesGiveARaceNameOrTheTypedOne) {
  struct Case {
    const char* choice;
    // Choice 11 opens a field for a typed name and needs keys for it; the listed races open none,
    // so their cases hold a null function.
    std::function<void(TestRuntime&)> field;
    std::string stored;
  };
  const Case cases[] = {
      {"1", nullptr, "Federation"},
      {"5", nullptr, "Robotron  "},
      {"11", [](TestRuntime& r) { r.type("Vulcanite").enter(); }, "Vulcanite "},
      {"11", [](TestRuntime& r) { r.type("Lost one").esc(); }, "          "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    TestRuntime r;
    VxCreate creator(r.console());
    vx::testing::makeGalaxy(creator, 10, 1, 1);
    r.type("1").enter().type(k.choice).enter();
    if (k.field) k.field(r);
    ASSERT_FALSE(runProgram([&] { creator.sideAndCulture(1); }).has_value());
    // With no key left over, a listed race cannot have asked for a name, and choice 11 must have
    // read the one given.
    EXPECT_TRUE(r.scriptDone());
    EXPECT_EQ(creator.state().SHIP(1).CULTURENAME.str(), k.stored);
    if (k.field) {
      // The field stands over the culture prompt's answer and stays black on white.
      EXPECT_EQ(r.row(19).substr(1, 15), " Culture Name: ");
      // The field covers columns 17 to 26, ten cells like the stored name, and column 27 is the
      // first one outside it.
      EXPECT_EQ(r.cell(19, 17).bg, 7);
      EXPECT_EQ(r.cell(19, 26).bg, 7);
      EXPECT_EQ(r.cell(19, 27).bg, 1);
      // This holds after Esc too: the stored name is then blank while the screen still shows what
      // was typed.
      EXPECT_NE(r.row(19).substr(16, 4), "    ") << "the typed text stays on the screen";
    }
  }
}

TEST_F(CreatorShips, FleetScreenShowsTheFleetNameCutAndTheTypeList) {
  makeGalaxy(10, 12, 1);
  const std::string name = "The Grand Combined Fleet of the Far Rim ";  // 40 characters
  ASSERT_EQ(name.size(), 40u);
  // The two leading blanks are stored but must not reach the screen, as the checks below expect
  // the name right after its label.
  c->state().FLEET(12).FLEETNAME = "  " + name;
  chosen(1, 2, 0, 0);
  // With twelve fleets the fleet prompt refuses 0 and 13. The type prompt then refuses 23 and 0
  // and takes 22.
  replies({"0", "13", "12", "23", "0", "22"});
  phase([&] { c->fleetAndType(1); });
  EXPECT_EQ(ship(1).FLEETNUM, 12);
  EXPECT_EQ(ship(1).SHIPTYPE, 22);
  EXPECT_EQ(cols(4, 1, 20), " Culture: Klargon   ");
  // Cut to 34 characters, of which the type list's fifth line covers all
  // from column 40 on.
  EXPECT_EQ(cols(6, 1, 39), " Fleet Name: " + name.substr(0, 26));
  EXPECT_EQ(cols(6, 40, 53), "5.  Destroyer ");
  EXPECT_EQ(cols(6, 54, 80), std::string(27, ' '));
  // Type n stands on row n + 1, so the 22 types run from row 2 to row 23.
  EXPECT_EQ(cols(2, 40, 49), "1.  Patrol");
  // The list spells this type as two words, while the class name that fitOutShip stores is the
  // single word BattleCruiser.
  EXPECT_EQ(cols(10, 40, 57), "9.  Battle Cruiser");
  EXPECT_EQ(cols(23, 40, 48), "22. Barge");
  EXPECT_EQ(cols(8, 1, 21), " Ship Type (1-22)? 22");

  // The summary shows the name whole.
  replies({"", "1", "1", "1", "1", "0", "0", "0", "0"});
  phase([&] { c->summaryAndStores(1); });
  EXPECT_EQ(cols(6, 1, 52), " Fleet Name: " + name.substr(0, 39));
  EXPECT_EQ(cols(8, 1, 18), " Ship Type: Barge ");
  // The line labelled Side shows the culture's name, not the side number, which is 2 here.
  EXPECT_EQ(cols(4, 1, 15), " Side: Klargon ");
}

TEST_F(CreatorShips, WithOneFleetTheFleetPromptTakesOnlyOne) {
  makeGalaxy(10, 1, 1);
  chosen(1, 1, 0, 0);
  // The fleet prompt appears even when there is one choice: it refuses 2 and takes the first 1,
  // and the second 1 is the ship type.
  replies({"2", "1", "1"});
  phase([&] { c->fleetAndType(1); });
  EXPECT_EQ(ship(1).FLEETNUM, 1);
  EXPECT_TRUE(t.scriptDone());
}

TEST_F(CreatorShips, StoresArePromptedWithTheTypesMaximaAndTorpedoesOnlyWhenCarried) {
  struct Case {
    int16_t type;
    // Each list starts with the four coordinates and the course. Velocity, fuel, energy and, where
    // carried, torpedoes follow, with refused values mixed in: type 1 refuses velocity 9, fuel 101
    // and energy 501.
    std::vector<const char*> keys;  // after the name field
    // The text includes the last digits left on the screen. For type 22 the 5 is refused and Enter
    // alone gives 0 without covering it, so the prompt shows 5 and the stored velocity is 0.
    const char* velocityPrompt;
    const char* torpedoPrompt;  // nullptr: never asked
    int16_t velocity, fuel, energy, torpedoes;
  };
  const Case cases[] = {
      {1,
       {"1", "1", "1", "1", "0", "9", "8", "101", "100", "501", "500"},
       "Velocity (0-8)? 8",
       nullptr,
       8,
       100,
       500,
       0},
      {3,
       {"1", "1", "1", "1", "0", "10", "150", "800", "5", "4"},
       "Velocity (0-10)? 10",
       "Torpedoes (0-4)? 4",
       10,
       150,
       800,
       4},
      {13,
       {"1", "1", "1", "1", "0", "1", "0", "0", "0", ""},
       "Velocity (0-0)? 0",
       "Torpedoes (0-150)?  ",
       0,
       0,
       0,
       0},
      {14,
       {"1", "1", "1", "1", "0", "1", "0", "0", "0", "0"},
       "Velocity (0-0)? 0",
       "Torpedoes (0-50)? 0",
       0,
       0,
       0,
       0},
      {15, {"1", "1", "1", "1", "0", "1", "0", "0", "0"}, "Velocity (0-0)? 0", nullptr, 0, 0, 0, 0},
      {22,
       {"1", "1", "1", "1", "0", "5", "", "1000", "100"},
       "Velocity (0-0)? 5",
       nullptr,
       0,
       1000,
       100,
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("type " + std::to_string(k.type));
    TestRuntime r;
    VxCreate creator(r.console());
    vx::testing::makeGalaxy(creator, 10, 1, 1);
    // The reference is read again after the run, so summaryAndStores must not give SHIP new
    // bounds.
    SHIPS& s = creator.state().SHIP(1);
    s.SIDENUM = 1;
    s.FLEETNUM = 1;
    s.SHIPTYPE = k.type;
    r.enter();
    for (const char* key : k.keys) r.type(key).enter();
    // Only the type is set beforehand, so summaryAndStores has to fit the ship out before it
    // prompts, or the maxima in the prompts would be wrong.
    auto end = runProgram([&] { creator.summaryAndStores(1); });
    ASSERT_FALSE(end.has_value());
    EXPECT_TRUE(r.scriptDone());
    EXPECT_EQ(r.row(20).substr(1, std::string(k.velocityPrompt).size()), k.velocityPrompt);
    // The left half of row 16 holds the sector Y prompt, so the check for a torpedo prompt that
    // was not asked looks at the right half alone.
    if (k.torpedoPrompt)
      EXPECT_EQ(r.row(16).substr(49, std::string(k.torpedoPrompt).size()), k.torpedoPrompt);
    else
      EXPECT_EQ(r.row(16).substr(40), std::string(40, ' '));
    EXPECT_EQ(s.VELOCITY, k.velocity);
    EXPECT_EQ(s.FUEL, k.fuel);
    EXPECT_EQ(s.ENERGY, k.energy);
    EXPECT_EQ(s.TORPEDOES, k.torpedoes);
  }
}

TEST_F(CreatorShips, PositionPromptsTakeTheirBoundsAndAskAgainOutside) {
  makeGalaxy(25, 1, 1);
  chosen(1, 1, 1, 1);
  t.type("Pathfinder").esc();
  // Quadrant X refuses 0 and 26, Y refuses the empty reply, sector X refuses 0.99 and 10.01, and
  // the course refuses -1 and 361. The quadrant bound is the galaxy size, 25 here, while sectors
  // end at 10 regardless.
  replies({"0", "26", "25", "", "1", "0.99", "10.01", "10", "5.5", "-1", "361", ""});
  replies({"0", "0", "0"});
  phase([&] { c->summaryAndStores(1); });
  EXPECT_TRUE(t.scriptDone());
  const SHIPS& s = ship(1);
  EXPECT_EQ(s.SHIPNAME.str(), std::string(25, ' '));
  EXPECT_EQ(s.QUADX, 25);
  EXPECT_EQ(s.QUADY, 1);
  EXPECT_EQ(s.SECTX, 10.0f);
  // 5.5 has an exact binary form, so it can be compared without a tolerance.
  EXPECT_EQ(s.SECTY, 5.5f);
  EXPECT_EQ(s.COURSE, 0);
  EXPECT_EQ(s.VELOCITY, 0);
  // The name printed again in the normal colours wipes what was typed.
  EXPECT_EQ(cols(10, 1, 40), " Ship's Name: " + std::string(26, ' '));
  EXPECT_EQ(t.cell(10, 15).bg, 1);
  // Column 39 is the last of the 25 cells of the name, which starts in column 15.
  EXPECT_EQ(t.cell(10, 39).bg, 1);
  EXPECT_EQ(cols(12, 2, 31), "Quadrant X-Coordinate (1-25)? ");
  EXPECT_EQ(cols(12, 32, 33), "25");
  EXPECT_EQ(cols(13, 2, 33), "Quadrant Y-Coordinate (1-25)? 1 ");
  EXPECT_EQ(cols(15, 2, 34), "Sector X-Coordinate (1-10)? 10.01");  // 10 over 10.01
  EXPECT_EQ(cols(16, 2, 33), "Sector Y-Coordinate (1-10)? 5.5 ");
  EXPECT_EQ(cols(18, 2, 22), "Course (000-360)? 361");  // Enter alone gives 0
  EXPECT_EQ(cols(12, 50, 69), "Fuel (0-100)? 0     ");
  EXPECT_EQ(cols(14, 50, 65), "Energy (0-500)? ");
  // The position prompts never beep.
  EXPECT_TRUE(t.tones().empty());
}

TEST_F(CreatorShips, TheNameIsKeptAndShownAgainInTheNormalColours) {
  makeGalaxy(10, 1, 1);
  chosen(1, 1, 1, 5);
  t.type("Valiant").enter();
  // The ninth reply is the torpedo count, which a Destroyer is asked for.
  replies({"1", "1", "1", "1", "90", "5", "10", "20", "3"});
  phase([&] { c->summaryAndStores(1); });
  const SHIPS& s = ship(1);
  EXPECT_EQ(s.SHIPNAME.str(), "Valiant" + std::string(18, ' '));
  EXPECT_EQ(cols(10, 2, 21), "Ship's Name: Valiant");
  EXPECT_EQ(t.cell(10, 15).bg, 1);
  EXPECT_EQ(t.cell(10, 15).fg, 7);
  EXPECT_EQ(s.CLASSNAME.str(), "Destroyer     ");
  EXPECT_EQ(s.MAXTORPEDOES, 8);
  EXPECT_EQ(s.TORPEDOES, 3);
  EXPECT_EQ(s.COURSE, 90);
  EXPECT_EQ(s.NEWCOURSE, 0) << "set at the commit";
}

TEST_F(CreatorShips, TheCommitEntersTheShipIntoItsQuadrantFleetAndControls) {
  makeGalaxy(10, 2, 4);
  GameState& st = c->state();
  // A quadrant holding three stars, into which ships 4 and 2 go.
  st.LOCATION(3, 7) = std::string("\xff\x01\xff\x02\xff\x03", 6);
  // Ship 4 is fitted out first but committed last, so the order in the quadrant's string cannot
  // come from the order of this loop.
  for (int16_t I : {4, 2}) {
    chosen(I, 1, 2, I == 4 ? 10 : 22);
    // The commit copies STATUS into CONTROL, so the ship must be fitted out before it. In a run
    // summaryAndStores has done so.
    fitOutShip(st, I);
    ship(I).QUADX = 3;
    ship(I).QUADY = 7;
    ship(I).SECTX = I == 4 ? 10.0f : 2.5f;
    ship(I).SECTY = I == 4 ? 10.0f : 9.5f;
    ship(I).COURSE = 270;
    ship(I).VELOCITY = 4;
  }
  // Without something on the screen, the blank screen checked at the end would prove nothing about
  // the commit.
  t.console().printLine("something on the screen");
  phase([&] {
    c->commitShip(2);
    c->commitShip(4);
  });
  // Each entry is two bytes, the ship number and the sector code, added after what is already
  // there. Ship 2 at 2.5, 9.5 gets code 30: 2.5 less 1 rounds to 2, which counts 20, and 9.5
  // rounds to 10. Ship 4 at 10, 10 gets 100.
  EXPECT_EQ(st.LOCATION(3, 7), std::string("\xff\x01\xff\x02\xff\x03\x02\x1e\x04\x64", 10));
  EXPECT_EQ(st.FLEET(2).SHIPCOUNT, 2);
  EXPECT_EQ(st.FLEET(1).SHIPCOUNT, 0);
  for (int16_t I : {2, 4}) {
    EXPECT_EQ(ship(I).NEWCOURSE, 270);
    EXPECT_EQ(ship(I).NEWVELOCITY, 4);
    EXPECT_EQ(ship(I).SECTX, I == 4 ? 10.0f : 2.5f) << "kept as typed";
    EXPECT_EQ(st.CONTROL(I, 0), 0);
    for (int d = 1; d <= 39; ++d) EXPECT_EQ(st.CONTROL(I, d), st.STATUS(I, d)) << I << "," << d;
  }
  // A Barge's row does not name device 37, so it keeps the -1 of a device not fitted; a
  // Battleship's row sets it to 4.
  EXPECT_EQ(st.CONTROL(2, 37), -1);
  EXPECT_EQ(st.CONTROL(4, 37), 4);
  EXPECT_EQ(st.CONTROL(1, 1), -1) << "an uncommitted ship keeps its controls";
  EXPECT_EQ(t.text(), std::string(24, '\n'));
}

}  // namespace
}  // namespace vx::testing
