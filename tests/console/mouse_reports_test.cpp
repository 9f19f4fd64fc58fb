// The mouse from the terminal's report to what the program sees: the bytes of
// every button and kind of event in both report forms, decoded as the real
// terminal decodes them, then read through MOUSE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/terminal/input_decoder.h"
#include "tests/console/console_fixture.h"
#include "tests/support/key_codes.h"

namespace vx {
namespace {

// Key codes as a terminal library might number them; only the reports matter.
const rt::InputDecoder::KeyCodes& kCodes = vx::testing::kLibraryKeyCodes;

// The SGR form: ESC [ < button ; column ; row, then M (press, motion) or m
// (release).
std::string sgr(int button, int col, int row, char final = 'M') {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         final;
}
// The X10 form: ESC [ M and three bytes, the button, column and row each
// plus 32. It has one release for all buttons (button 3).
std::string x10(int button, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// What a function-3 call of MOUSE gives.
struct Seen {
  int16_t buttons, x, y;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "buttons " << s.buttons << " at " << s.x << "," << s.y;
}

class MouseReportsTest : public ConsoleTest {
 protected:
  // Decodes the bytes and hands their mouse events to the runtime, as the
  // terminal does; no key may come of them.
  void arrive(const std::string& bytes) {
    for (unsigned char c : bytes) decoder.feed({false, c});
    rt::InputEvent ev;
    while (decoder.next(ev)) {
      ASSERT_EQ(ev.type, rt::InputEvent::Type::Mouse) << "a key came of " << bytes;
      t.mouse(ev.col, ev.row, ev.buttons);
    }
  }
  Seen seen() {
    Seen s{-1, -1, -1};
    mouse.MOUSE(3, s.buttons, s.x, s.y);
    return s;
  }

  rt::InputDecoder decoder{kCodes};
};

// Each row: what came before (read by a MOUSE call of its own), then one
// report, and what the next function-3 call of MOUSE sees: the button word
// (1 left, 2 right) and the position in eighths of a cell, (column - 1) x 8
// and (row - 1) x 8.
TEST_F(MouseReportsTest, EveryButtonAndEventInBothFormsAsMouseSeesThem) {
  struct Row {
    std::string name;
    std::string before;
    std::string report;
    int16_t buttons, x, y;
  };
  // Buttons as the reports number them: 0 left, 1 middle, 2 right, 64 and
  // 65 the wheel; 32 added for motion, 35 motion with none held.
  const std::vector<Row> rows = {
      {"SGR left press", "", sgr(0, 10, 5), 1, 72, 32},
      {"SGR middle press", "", sgr(1, 10, 5), 0, 72, 32},
      {"SGR right press", "", sgr(2, 80, 25), 2, 632, 192},
      {"SGR wheel up", "", sgr(64, 3, 4), 0, 16, 24},
      {"SGR wheel down", "", sgr(65, 3, 4), 0, 16, 24},
      {"SGR wheel with the left held", sgr(0, 1, 1), sgr(64, 2, 1), 1, 8, 0},
      {"SGR left release", sgr(0, 10, 5), sgr(0, 11, 5, 'm'), 0, 80, 32},
      {"SGR middle release", sgr(1, 10, 5), sgr(1, 11, 5, 'm'), 0, 80, 32},
      {"SGR right release", sgr(2, 10, 5), sgr(2, 11, 5, 'm'), 0, 80, 32},
      {"SGR left release, the right held", sgr(0, 1, 1) + sgr(2, 1, 1), sgr(0, 1, 2, 'm'), 2, 0, 8},
      {"SGR right release, the left held", sgr(0, 1, 1) + sgr(2, 1, 1), sgr(2, 1, 2, 'm'), 1, 0, 8},
      {"SGR right click between two calls", "", sgr(2, 5, 5) + sgr(2, 6, 5, 'm'), 2, 40, 32},
      {"SGR motion, the left held", sgr(0, 10, 5), sgr(32, 12, 6), 1, 88, 40},
      {"SGR motion, the middle held", sgr(1, 10, 5), sgr(33, 12, 6), 0, 88, 40},
      {"SGR motion, the right held", sgr(2, 10, 5), sgr(34, 12, 6), 2, 88, 40},
      {"SGR motion, the right held, its press unseen", "", sgr(34, 12, 6), 2, 88, 40},
      {"SGR motion, none held", "", sgr(35, 40, 13), 0, 312, 96},
      {"SGR motion, none held, a release unseen", sgr(0, 10, 5), sgr(35, 40, 13), 0, 312, 96},
      {"X10 left press", "", x10(0, 10, 5), 1, 72, 32},
      {"X10 middle press", "", x10(1, 10, 5), 0, 72, 32},
      {"X10 right press", "", x10(2, 80, 25), 2, 632, 192},
      {"X10 wheel up", "", x10(64, 3, 4), 0, 16, 24},
      {"X10 wheel down", "", x10(65, 3, 4), 0, 16, 24},
      {"X10 wheel with the right held", x10(2, 1, 1), x10(65, 2, 1), 2, 8, 0},
      {"X10 release after the left", x10(0, 10, 5), x10(3, 11, 5), 0, 80, 32},
      {"X10 release after the right", x10(2, 10, 5), x10(3, 11, 5), 0, 80, 32},
      {"X10 release after both", x10(0, 1, 1) + x10(2, 1, 1), x10(3, 1, 2), 0, 0, 8},
      {"X10 left click between two calls", "", x10(0, 5, 5) + x10(3, 6, 5), 1, 40, 32},
      {"X10 motion, the left held", x10(0, 10, 5), x10(32, 12, 6), 1, 88, 40},
      {"X10 motion, the middle held", x10(1, 10, 5), x10(33, 12, 6), 0, 88, 40},
      {"X10 motion, the right held", x10(2, 10, 5), x10(34, 12, 6), 2, 88, 40},
      {"X10 motion, none held", "", x10(35, 40, 13), 0, 312, 96},
      {"X10 motion, none held, a release unseen", x10(2, 10, 5), x10(35, 40, 13), 0, 312, 96},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen want{row.buttons, row.x, row.y};
    // A fresh decoder for each row; the last row's MOUSE call has taken
    // the buttons it saw.
    decoder = rt::InputDecoder(kCodes);
    if (!row.before.empty()) {
      arrive(row.before);
      seen();
    }
    arrive(row.report);
    EXPECT_EQ(seen(), want);
  }
}

}  // namespace
}  // namespace vx
