/*
 * Runs the end-of-game screen on a scripted console and checks the points table, the answer to the
 * question about another game, and the files left behind. Each test builds a game state, queues
 * the keys before the run, calls ENDGAME and then reads the screen by row. ENDGAME ends the
 * program instead of returning, so most tests go through runProgram, which hands back how it
 * ended. A read beyond the queued keys throws, which shows where the program waits.
 */
#include "scenario/end_game.h"

#include <gtest/gtest.h>

#include "scenario_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::runProgram;
using How = rt::ProgramExit::How;

// Ships owned by the given players, with the given points.
GameState withShips(const std::vector<std::pair<int16_t, int32_t>>& ships) {
  GameState g;
  // The count and the table's size are set before any element is written. The game's tables start
  // at 1, so ships[0] becomes SHIP(1). Owner 0 is the computer.
  g.TOTSHIPNUM = static_cast<int16_t>(ships.size());
  g.SHIP.dim(g.TOTSHIPNUM);
  for (size_t i = 0; i < ships.size(); ++i) {
    g.SHIP(static_cast<int32_t>(i + 1)).PLAYER = ships[i].first;
    g.SHIP(static_cast<int32_t>(i + 1)).POINTS = ships[i].second;
  }
  return g;
}

// Player k of the game is names[k - 1], matching the owner numbers given to withShips.
void players(GameState& g, const std::vector<std::string>& names) {
  g.TOTPLAYERNUM = static_cast<int16_t>(names.size());
  g.PLAYERNAME.dim(g.TOTPLAYERNUM);
  for (size_t k = 0; k < names.size(); ++k) g.PLAYERNAME(static_cast<int32_t>(k + 1)) = names[k];
}

class EndGameTest : public test::InTempFolder {};

TEST_F(EndGameTest, ThePointsTableHasItsRowsAndColumns) {
  GameState g = withShips({{0, 5}, {1, 100}, {0, 7}, {3, -4}, {1, 40000}});
  players(g, {std::string(12, 'a'), std::string(13, 'b'), std::string(27, 'c'), ""});
  testing::TestRuntime t;
  // The first three keys are no answer and must be passed over; "n" answers, and the blank serves
  // the closing key prompt.
  t.type("x").extended(78).type("q").key("n").key(" ");
  auto end = runProgram([&] { EndGame(g, t.console()).ENDGAME(); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->how, How::EndPrompt);

  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_EQ(t.row(2).substr(24, 9), "Game Over");
  EXPECT_EQ(t.row(4).substr(0, 40), "   Player                   Total Points");
  EXPECT_EQ(t.row(5), std::string(80, ' '));
  struct Row {
    int row;
    std::string name;
    int column;  // where the total's two blanks start
    std::string total;
  };
  // Totals are sums over a player's ships: the computer has 5 + 7 = 12, and player 1 has 100 +
  // 40000 = 40100, more than 16 bits with a sign can hold. A blank stands where a minus would, so
  // "   12 " has one blank more than "  -4 ". A name of 27 letters fills the row up to column 28
  // and pushes its total from column 29 to 43.
  const std::vector<Row> rows = {
      {6, " Computer", 29, "   12 "},
      {7, " " + std::string(12, 'a'), 29, "   40100 "},
      {8, " " + std::string(13, 'b'), 29, "   0 "},
      {9, " " + std::string(27, 'c'), 43, "  -4 "},
      {10, " ", 29, "   0 "},  // an empty name
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    const std::string line = t.row(r.row);
    EXPECT_EQ(line.substr(0, r.name.size()), r.name);
    // Columns count from 1 and string positions from 0, hence the - 1.
    EXPECT_EQ(line.substr(r.name.size(), r.column - 1 - r.name.size()),
              std::string(r.column - 1 - r.name.size(), ' '));
    EXPECT_EQ(line.substr(r.column - 1, r.total.size()), r.total);
  }
  EXPECT_EQ(t.row(20).substr(0, 25), " Play another game? (Y/N)");
}

TEST_F(EndGameTest, TheComputerRowNeedsAShipOfTheComputer) {
  struct Case {
    const char* name;
    GameState g;
    std::vector<std::string> players;
    int computerRow;  // 0: none
    int firstPlayerRow;
  };
  // Without players the heading is left out as well, so the computer's row moves up to row 1.
  std::vector<Case> cases = {
      {"players, no computer ships", withShips({{1, 3}, {2, 4}}), {"Ann", "Bob"}, 0, 6},
      {"players and computer ships", withShips({{0, 3}, {2, 4}}), {"Ann", "Bob"}, 6, 7},
      {"no players, computer ships", withShips({{0, 3}}), {}, 1, 0},
      {"no players, no computer ships", withShips({{1, 3}}), {}, 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fleets of the computer count for nothing without its ships.
    c.g.TOTFLEETNUM = 1;
    c.g.FLEET.dim(1);
    players(c.g, c.players);
    testing::TestRuntime t;
    t.key("N").key(" ");
    runProgram([&] { EndGame(c.g, t.console()).ENDGAME(); });
    const bool heading = !c.players.empty();
    EXPECT_EQ(t.row(2).substr(24, 9) == "Game Over", heading);
    if (c.computerRow) {
      EXPECT_EQ(t.row(c.computerRow).substr(0, 9), " Computer");
    }
    // Searches the whole screen, so that a computer row in an unexpected place is found too.
    EXPECT_EQ(t.text().find("Computer") != std::string::npos, c.computerRow != 0);
    if (c.firstPlayerRow) {
      EXPECT_EQ(t.row(c.firstPlayerRow).substr(0, 4), " Ann");
    }
  }
}

TEST_F(EndGameTest, YesStartsTheGameAnewAfterClearingTheTemporaryFiles) {
  writeText("VX", "");
  writeText("2.TMP", "x");
  writeText("VXCHAIN.TMP", "x");
  GameState g = withShips({{0, 1}});
  testing::TestRuntime t;
  // The new game is the program VX in the folder of the running program, whatever that program is
  // called.
  t.setProgramPath((dir_ / "KALDRON").string());
  t.key("y");
  auto end = runProgram([&] { EndGame(g, t.console()).ENDGAME(); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->how, How::ExitNow);
  ASSERT_TRUE(t.started().has_value());
  EXPECT_EQ(t.started()->path, (dir_ / "VX").string());
  EXPECT_TRUE(t.started()->args.empty());
  EXPECT_EQ(t.row(2).substr(0, 26), " Preparing for new game...");
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  // 2.TMP is cleared, but VXCHAIN.TMP has to stay although it has the same ending.
  EXPECT_EQ(files(), (std::vector<std::string>{"VX", "VXCHAIN.TMP"}));
}

TEST_F(EndGameTest, NoEndsThroughTheKeyPrompt) {
  GameState g = withShips({});
  testing::TestRuntime t;
  // Only the answer is queued, so the wait at the key prompt runs out of keys and throws.
  t.key("N");
  EXPECT_THROW(EndGame(g, t.console()).ENDGAME(), testing::ScriptExhausted);
  EXPECT_NE(t.text().find("Press any key to continue"), std::string::npos);
  EXPECT_FALSE(t.started().has_value());
}

}  // namespace
}  // namespace vx
