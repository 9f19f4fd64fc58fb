/*
 * Shows the final points, clears the temporary files and then polls for a choice that leads out of
 * the program or into a new game. Ships of player 0 are the computer's; the other players count
 * from 1.
 */
#include "scenario/end_game.h"

#include <string>

#include "console/pelaunch.h"
#include "scenario/messages.h"

namespace vx {

void EndGame::printTotal(int16_t player) {
  // Summed wide, so that a total beyond the 16-bit range still shows the
  // points the ships really hold.
  int64_t total = 0;
  for (int32_t j = 1; j <= s_.TOTSHIPNUM; ++j)
    if (s_.SHIP(j).PLAYER == player) total += s_.SHIP(j).POINTS;
  rt_.print("  ");
  // A minus sign comes with the number, so other totals get a blank in its place: "-5 " but " 120
  // ".
  rt_.print((total < 0 ? "" : " ") + std::to_string(total) + " ");
  rt_.lineEnd();
}

void EndGame::ENDGAME() {
  rt_.clearScreen();
  if (s_.TOTPLAYERNUM > 0) {
    rt_.locate(2, 25);
    rt_.printLine("Game Over");
    rt_.lineEnd();
    rt_.print("   Player");
    rt_.nextZone();
    rt_.nextZone();
    rt_.printLine("Total Points");
    rt_.lineEnd();
  }

  bool computerShips = false;
  for (int32_t j = 1; j <= s_.TOTSHIPNUM; ++j)
    if (s_.SHIP(j).PLAYER == 0) computerShips = true;
  if (computerShips) {
    rt_.print(" Computer");
    rt_.nextZone();
    rt_.nextZone();
    printTotal(0);
  }

  for (int16_t k = 1; k <= s_.TOTPLAYERNUM; ++k) {
    const std::string& name = s_.PLAYERNAME(k);
    rt_.print(" ");
    rt_.print(name);
    rt_.nextZone();
    // With the blank before it, a name of 13 characters already takes 14 columns, so it gets one
    // zone step where shorter names get two.
    if (name.size() < 13) rt_.nextZone();
    printTotal(k);
  }

  MessageFiles(rt_).clearTemporaryFiles();

  rt_.locate(20, 2);
  rt_.printLine("Play another game? (Y/N)");
  for (;;) {
    const std::string key = rt_.pollKey();
    // Only Y leaves the loop; other keys poll again.
    if (key == "n" || key == "N") rt_.endWithPrompt();
    if (key == "y" || key == "Y") break;
  }
  rt_.clearScreen();
  rt_.locate(2, 2);
  rt_.printLine("Preparing for new game...");
  ProgramLauncher(rt_).PELAUNCH("VX", "");
}

}  // namespace vx
