#include "scenario/new_game.h"

#include <string>

#include "scenario/geometry.h"

namespace vx {

namespace {

// The player menu is one column from row 10 down: its frame reaches the
// last screen row with 14 items, the computer and 13 players.
constexpr int16_t kMostPlayers = 13;

}  // namespace

void NewGame::INITIALIZE() {
  rt_.setColours(7, 9);
  rt_.clearScreen();
  // Asked again at the same place until the menus can show every player.
  int16_t players = 0;
  do {
    rt_.locate(2, 2);
    players = rt_.readInt16("How many players");
  } while (players < 0 || players > kMostPlayers);
  s_.TOTPLAYERNUM = players;
  s_.PLAYERNAME.dim(s_.TOTPLAYERNUM);
  for (int16_t k = 1; k <= s_.TOTPLAYERNUM; ++k) {
    rt_.lineEnd();
    rt_.print(" Player number");
    rt_.printNumber(static_cast<int32_t>(k));
    rt_.print("name");
    s_.PLAYERNAME(k) = rt_.readLine("");
  }

  s_.M1.ACTION = 2;
  s_.M1.COLUMNS = 1;
  s_.M1.TOPROW = 10;
  s_.M1.LEFTCOL = 30;
  s_.M1.FGD = 7;
  s_.M1.BGDEDGE = 1;
  s_.M1.BGDBODY = 0;
  s_.M1.EDGELINE = 3;
  s_.M1.CHOICE = 0;
  const std::string title = "Player";
  const std::string prompt;

  rt::Array1<std::string> items;
  items.dim(s_.TOTPLAYERNUM + 1);
  items(1) = "Computer";
  for (int16_t k = 1; k <= s_.TOTPLAYERNUM; ++k) items(k + 1) = s_.PLAYERNAME(k);

  int16_t lastChoice = 0;
  for (int16_t i = 1; i <= s_.TOTFLEETNUM; ++i) {
    rt_.clearScreen();
    rt_.locate(2, 2);
    rt_.print("Select player to control ");
    rt_.print(Standard::TRIM(s_.FLEET(i).FLEETNAME.str()));
    rt_.printLine(".");
    s_.M1.CHOICE = lastChoice;
    std_.MOUSEMENU(s_.M1, items, title, prompt);
    rt_.setColours(7, 9);
    lastChoice = s_.M1.CHOICE;
    s_.FLEET(i).PLAYER = static_cast<int16_t>(s_.M1.CHOICE - 1);
    for (int16_t j = 1; j <= s_.TOTSHIPNUM; ++j)
      if (s_.SHIP(j).FLEETNUM == i) s_.SHIP(j).PLAYER = s_.FLEET(i).PLAYER;
  }

  fillDirectionTable(s_);
}

}  // namespace vx
