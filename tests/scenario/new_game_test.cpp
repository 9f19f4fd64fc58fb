#include "scenario/new_game.h"

#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace vx {
namespace {

using test::Consoles;

// Two fleets; ships 1 and 3 in fleet 1, ship 2 in fleet 2, ship 4 in no
// fleet at all.
GameState twoFleets() {
  GameState g;
  g.TOTFLEETNUM = 2;
  g.FLEET.dim(2);
  g.FLEET(1).FLEETNAME = "  Red Guard";
  g.FLEET(2).FLEETNAME = "Blue Wing";
  g.TOTSHIPNUM = 4;
  g.SHIP.dim(4);
  const int16_t fleets[] = {0, 1, 2, 1, 7};
  for (int j = 1; j <= 4; ++j) {
    g.SHIP(j).FLEETNUM = fleets[j];
    g.SHIP(j).PLAYER = 9;
  }
  return g;
}

TEST(NewGame, WithNoPlayersEveryFleetGoesToTheComputer) {
  Consoles c;
  GameState g = twoFleets();
  g.PLAYERNAME.dim(5);
  c.t.type("0").enter().enter().enter();
  NewGame(g, c.rt(), c.standard).INITIALIZE();
  EXPECT_TRUE(c.t.scriptDone());
  EXPECT_EQ(g.TOTPLAYERNUM, 0);
  EXPECT_EQ(g.PLAYERNAME.ubound(), 0);
  EXPECT_EQ(g.FLEET(1).PLAYER, 0);
  EXPECT_EQ(g.FLEET(2).PLAYER, 0);
  EXPECT_EQ(g.SHIP(1).PLAYER, 0);
  EXPECT_EQ(g.SHIP(2).PLAYER, 0);
  EXPECT_EQ(g.SHIP(4).PLAYER, 9);  // its fleet does not exist
  EXPECT_EQ(c.t.row(2).substr(0, 36), " Select player to control Blue Wing.");
  EXPECT_NE(c.t.text().find("Computer"), std::string::npos);
}

TEST(NewGame, AnnAndBobControlTheFleetsTheyAreChosenFor) {
  Consoles c;
  GameState g = twoFleets();
  c.t.type("2").enter().type("Ann").enter().type("Bob").enter();
  // Fleet 1: the third item, Bob. Fleet 2 opens on Bob: one up, Ann.
  c.t.extended(rt::scan::kDown).extended(rt::scan::kDown).enter();
  c.t.extended(rt::scan::kUp).enter();
  NewGame(g, c.rt(), c.standard).INITIALIZE();
  EXPECT_TRUE(c.t.scriptDone());
  EXPECT_EQ(g.TOTPLAYERNUM, 2);
  EXPECT_EQ(g.PLAYERNAME(1), "Ann");
  EXPECT_EQ(g.PLAYERNAME(2), "Bob");
  EXPECT_EQ(g.FLEET(1).PLAYER, 2);
  EXPECT_EQ(g.SHIP(1).PLAYER, 2);
  EXPECT_EQ(g.SHIP(3).PLAYER, 2);
  EXPECT_EQ(g.FLEET(2).PLAYER, 1);
  EXPECT_EQ(g.SHIP(2).PLAYER, 1);
  EXPECT_EQ(g.SHIP(4).PLAYER, 9);
  // The last menu as it stands: framed, headed "Player", the three items.
  EXPECT_EQ(c.t.row(2).substr(0, 37), " Select player to control Blue Wing. ");
  EXPECT_EQ(c.t.row(10).substr(29, 12), "\xC9\xCD\xCDPlayer\xCD\xCD\xBB");
  EXPECT_EQ(c.t.row(11).substr(30, 10), " Computer ");
  EXPECT_EQ(c.t.row(12).substr(30, 5), " Ann ");
  EXPECT_EQ(c.t.row(13).substr(30, 5), " Bob ");
  EXPECT_EQ(c.t.text().find("Error"), std::string::npos);

  // ACTION 2, one column, frame at row 10, column 30, 7 on 1 and 0,
  // double line, the centring and the clock as they were; CHOICE the last.
  const MENUTYPE m{2, 1, 10, 30, 7, 1, 0, 3, 0, 0, 0, 0, 2};
  EXPECT_EQ(g.M1, m);
  EXPECT_EQ(c.rt().foreground(), 7);
  EXPECT_EQ(c.rt().background(), 1);
  EXPECT_EQ(g.C.ubound1(), 2);
  EXPECT_EQ(g.C.ubound2(), 10);
  EXPECT_EQ(g.C(2, 10), 1);
}

TEST(NewGame, ThePlayersAreAskedOnTheirOwnRows) {
  Consoles c;
  GameState g;  // no fleets: no menus
  c.t.type("2").enter().type("Ann").enter().type("Bob").enter();
  NewGame(g, c.rt(), c.standard).INITIALIZE();
  EXPECT_EQ(c.t.row(2).substr(0, 21), " How many players? 2 ");
  EXPECT_EQ(c.t.row(4).substr(0, 27), " Player number 1 name? Ann ");
  EXPECT_EQ(c.t.row(6).substr(0, 27), " Player number 2 name? Bob ");
  EXPECT_EQ(g.M1.CHOICE, 0);
}

TEST(NewGame, TheLastChoiceIsOfferedFirstAndCancelGivesMinusOne) {
  Consoles c;
  GameState g = twoFleets();
  g.TOTFLEETNUM = 3;
  g.FLEET.dim(3);
  c.t.type("1").enter().type("Ann").enter();
  // Fleet 1: Ann. Fleet 2: Enter keeps Ann. Fleet 3: cancelled.
  c.t.extended(rt::scan::kDown).enter().enter().esc();
  NewGame(g, c.rt(), c.standard).INITIALIZE();
  EXPECT_EQ(g.FLEET(1).PLAYER, 1);
  EXPECT_EQ(g.FLEET(2).PLAYER, 1);
  EXPECT_EQ(g.FLEET(3).PLAYER, -1);
  EXPECT_EQ(g.M1.CHOICE, 0);
}

TEST(NewGame, ACountNoMenuCouldShowIsAskedAgainInPlace) {
  Consoles c;
  GameState g;
  c.t.type("-1").enter().type("14").enter().type("1").enter().type("Ann").enter();
  NewGame(g, c.rt(), c.standard).INITIALIZE();
  EXPECT_EQ(g.TOTPLAYERNUM, 1);
  EXPECT_EQ(g.PLAYERNAME(1), "Ann");
  // Each answer on the same row: the first name is still asked on row 4.
  EXPECT_EQ(c.t.row(4).substr(0, 27), " Player number 1 name? Ann ");
}

}  // namespace
}  // namespace vx
