// What taking up the screen tells: every cell that changed, with its new look
// in place, a change of the cursor of any kind (the terminal moves or shapes
// its own), and whether anything could be seen. The screen before each
// change shows "ab" at the top left, the cursor after it.
#include "runtime/screen_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vx::rt {
namespace {

TEST(ScreenSnapshot, TellsEachChangedCellAndEveryKindOfCursorChange) {
  struct Row {
    std::string name;
    bool cursorShownBefore;
    void (*change)(ScreenModel&);
    std::vector<std::pair<int, int>> cells;
    bool cursor, seen;
  };
  const std::vector<Row> rows = {
      {"nothing", false, [](ScreenModel&) {}, {}, false, false},
      {"the same text again",
       false,
       [](ScreenModel& s) { s.locate(1, 1), s.print("ab"); },
       {},
       false,
       false},
      {"two cells at the end of a row",
       false,
       [](ScreenModel& s) { s.locate(2, 79), s.print("XY"); },
       {{2, 79}, {2, 80}},
       true,
       true},
      {"a colour",
       false,
       [](ScreenModel& s) { s.setColours(14, 1), s.locate(1, 2), s.print("b"); },
       {{1, 2}},
       false,
       true},
      {"a hidden cursor moved", false, [](ScreenModel& s) { s.locate(10, 10); }, {}, true, false},
      {"a hidden cursor's shape",
       false,
       [](ScreenModel& s) { s.setCursorShape(0, 7); },
       {},
       true,
       false},
      {"the cursor shown", false, [](ScreenModel& s) { s.setCursorVisible(true); }, {}, true, true},
      {"a shown cursor moved", true, [](ScreenModel& s) { s.locate(5, 5); }, {}, true, true},
      {"a shown cursor's shape",
       true,
       [](ScreenModel& s) { s.setCursorShape(0, 7); },
       {},
       true,
       true},
      {"the cursor hidden",
       true,
       [](ScreenModel& s) { s.setCursorVisible(false); },
       {},
       true,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScreenModel screen;
    screen.print("ab");
    screen.setCursorVisible(row.cursorShownBefore);
    ScreenSnapshot snapshot;
    snapshot.takeUp(screen);
    row.change(screen);

    std::vector<std::pair<int, int>> told;
    const ScreenSnapshot::Changes changes = snapshot.takeUp(screen, [&](int r, int c) {
      told.emplace_back(r, c);
      EXPECT_EQ(snapshot.at(r, c), screen.at(r, c)) << "told before it held the new look";
    });
    EXPECT_EQ(told, row.cells);
    EXPECT_EQ(changes.cells, !row.cells.empty());
    EXPECT_EQ(changes.cursor, row.cursor);
    EXPECT_EQ(changes.seen, row.seen);
    // It holds the screen now: a second look finds nothing.
    const ScreenSnapshot::Changes again = snapshot.takeUp(screen);
    EXPECT_FALSE(again.cells || again.cursor || again.seen);
    EXPECT_EQ(snapshot.cursorRow(), screen.cursorRow());
    EXPECT_EQ(snapshot.cursorColumn(), screen.cursorColumn());
    EXPECT_EQ(snapshot.scanStart(), screen.scanStart());
  }
}

}  // namespace
}  // namespace vx::rt
