#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

class MouseShimTest : public ConsoleTest {
 protected:
  int16_t buttons() {
    int16_t b = 0, x = 0, y = 0;
    mouse.MOUSE(3, b, x, y);
    return b;
  }
  using Motion = std::pair<int16_t, int16_t>;
  Motion motion() {
    int16_t h = 0, v = 0;
    mouse.MOUSEMICKEY(h, v);
    return {h, v};
  }
};

TEST_F(MouseShimTest, ClickBetweenTwoPollsIsReportedOnce) {
  t.mouse(5, 5, 1).mouse(5, 5, 0);
  int16_t lb = 0, rb = 0, x = 0, y = 0;
  mouse.MOUSENOW(lb, rb, x, y);
  EXPECT_EQ(lb, -1);
  EXPECT_EQ(rb, 0);
  mouse.MOUSENOW(lb, rb, x, y);
  EXPECT_EQ(lb, 0);
}

TEST_F(MouseShimTest, ButtonsHeldAndBothButtons) {
  t.mouse(5, 5, 1);
  EXPECT_EQ(buttons(), 1);
  EXPECT_EQ(buttons(), 1);  // still held
  t.mouse(5, 5, 3);
  int16_t lb = 0, rb = 0, x = 0, y = 0;
  mouse.MOUSENOW(lb, rb, x, y);
  EXPECT_EQ(lb, -1);
  EXPECT_EQ(rb, -1);
  t.mouse(5, 5, 2).mouse(5, 5, 0);
  EXPECT_EQ(buttons(), 2);
  EXPECT_EQ(buttons(), 0);
}

TEST_F(MouseShimTest, PositionInEighthsOfACell) {
  struct Case {
    int col, row;
    int16_t x, y;
  } cases[] = {{1, 1, 0, 0}, {80, 25, 632, 192}, {41, 13, 320, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    t.mouse(c.col, c.row, 0);
    int16_t b = 0, x = -1, y = -1;
    mouse.MOUSE(3, b, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(MouseShimTest, NoMotionBeforeAndAtTheFirstEvent) {
  EXPECT_EQ(motion(), Motion(0, 0));
  t.mouse(40, 10, 0);
  EXPECT_EQ(motion(), Motion(0, 0));
}

TEST_F(MouseShimTest, MotionCoversFunctionThreeCallsInBetween) {
  t.mouse(40, 10, 0);
  motion();
  t.mouse(41, 10, 0);
  buttons();
  t.mouse(42, 9, 0);
  buttons();
  EXPECT_EQ(motion(), Motion(16, -8));
  EXPECT_EQ(motion(), Motion(0, 0));
}

TEST_F(MouseShimTest, UnknownFunctionAssignsNothingButKeepsTheClick) {
  t.mouse(7, 7, 1).mouse(7, 7, 0);
  int16_t b = 11, h = 22, v = 33;
  mouse.MOUSE(0, b, h, v);
  EXPECT_EQ(b, 11);
  EXPECT_EQ(h, 22);
  EXPECT_EQ(v, 33);
  EXPECT_EQ(buttons(), 1);
}

TEST_F(MouseShimTest, FunctionElevenLeavesButtonsAlone) {
  t.mouse(7, 7, 1);
  int16_t b = 99, h = 0, v = 0;
  mouse.MOUSE(11, b, h, v);
  EXPECT_EQ(b, 99);
  EXPECT_EQ(buttons(), 1);  // collected by the function-11 call, reported now
}

TEST_F(MouseShimTest, StateIsSharedByEveryCaller) {
  // A click taken during a menu's poll is reported to the pause prompt.
  Standard other(con, mouse);
  t.mouse(3, 3, 1).mouse(3, 3, 0);
  int16_t b = 0, h = 0, v = 0;
  mouse.MOUSE(11, b, h, v);
  t.setIdleLimit(5);
  // Ends on the click held over from the call above, with nothing more to come.
  EXPECT_NO_THROW(other.PAUSE());
}

// Events piled up while nobody read the mouse: a right click, long motion,
// more left clicks than the runtime keeps apart, then the pointer at rest.
TEST_F(MouseShimTest, EventsPiledUpUnreadAreReportedAsTheyHappened) {
  t.mouse(10, 5, 0);
  EXPECT_EQ(motion(), Motion(0, 0));
  t.mouse(20, 5, 2).mouse(20, 5, 0);
  for (int i = 0; i < 5000; ++i) t.mouse(1 + i % 80, 1 + i % 25, 0);
  for (int i = 0; i < 300; ++i) t.mouse(30, 10, 1).mouse(30, 10, 0);
  t.mouse(42, 9, 0);
  EXPECT_EQ(motion(), Motion((42 - 10) * 8, (9 - 5) * 8));
  int16_t b = 0, x = 0, y = 0;
  mouse.MOUSE(3, b, x, y);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(x, (42 - 1) * 8);
  EXPECT_EQ(y, (9 - 1) * 8);
  EXPECT_EQ(buttons(), 0);
}

TEST_F(MouseShimTest, CallsAreHeldTo240ASecond) {
  const int calls = 2400;
  for (int i = 0; i < calls; ++i) buttons();
  EXPECT_GE(t.elapsed(), (calls - 1) / 240.0 - 1e-9);
  EXPECT_LT(t.elapsed(), calls / 240.0 + 0.01);
}

}  // namespace
}  // namespace vx
