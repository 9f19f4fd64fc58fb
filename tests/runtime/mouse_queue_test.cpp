/*
 * Pins down how a queue of mouse events thins its input: an event that only moves the pointer
 * gives way to the next such event, while a change of buttons keeps its own place. A flood of
 * either kind must stay bounded without hiding a button that was pressed or the state at the end.
 */
#include "runtime/mouse_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::rt {
namespace {

// Empties the queue as it reads, so a check of size() has to come before this call.
std::string takeAll(MouseQueue& q) {
  std::string out;
  MouseEvent e;
  while (q.take(e))
    out += "(" + std::to_string(e.col) + "," + std::to_string(e.row) + "," +
           std::to_string(e.buttons) + ")";
  return out;
}

TEST(MouseQueue, KeepsEachButtonChangeWhereItHappenedAndOnlyTheEndOfMotion) {
  MouseQueue q;
  for (MouseEvent e : std::vector<MouseEvent>{{1, 1, 0},
                                              {2, 2, 0},
                                              {3, 3, 1},  // left down
                                              {4, 4, 1},
                                              {5, 5, 1},
                                              {6, 6, 3},  // right down too
                                              {6, 6, 0},  // both up
                                              {7, 7, 0},
                                              {8, 8, 0}})
    q.push(e);
  EXPECT_EQ(takeAll(q), "(2,2,0)(3,3,1)(5,5,1)(6,6,3)(6,6,0)(8,8,0)");
}

TEST(MouseQueue, AFloodOfMotionHoldsOneEntry) {
  MouseQueue q;
  q.push({5, 5, 1});
  for (int i = 0; i < 160000; ++i) q.push({1 + i % 80, 1 + i % 25, 1});
  // The press at (5,5) changes the buttons and stays; the 160000 moves after it share the second
  // entry.
  EXPECT_EQ(q.size(), 2u);
  // The last one pushed: 159999 % 80 = 79, 159999 % 25 = 24.
  EXPECT_EQ(takeAll(q), "(5,5,1)(80,25,1)");
}

TEST(MouseQueue, ClicksPastItsCapacityStillShowEveryButtonAndTheStateNow) {
  MouseQueue q;
  q.push({1, 1, 2});  // a right click first, then many left clicks
  q.push({1, 1, 0});
  for (int i = 0; i < 1000; ++i) {
    q.push({2, 2, 1});
    q.push({2, 2, 0});
  }
  q.push({40, 12, 1});  // left held at the end
  int seen = 0;
  MouseEvent e, last;
  size_t taken = 0;
  while (q.take(e)) {
    seen |= e.buttons;
    last = e;
    ++taken;
  }
  EXPECT_EQ(taken, MouseQueue::kCapacity);
  // The right click is the oldest of 2003 events. Simply dropping the oldest would lose its bit 2
  // and leave 1 here instead of 1 | 2 = 3.
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(last.col, 40);
  EXPECT_EQ(last.row, 12);
  EXPECT_EQ(last.buttons, 1);
}

}  // namespace
}  // namespace vx::rt
