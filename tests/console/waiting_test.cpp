// Waiting for the user with the console's idle back-off on: each program
// sees what it saw without it, and no later, while its process wakes only a
// few times a second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/mouse_shim.h"
#include "console/pelaunch.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

using testing::TestRuntime;

// Something the program saw, and the virtual moment it saw it.
struct Seen {
  std::string what;
  double at;
};

// The clock starts at 12:00:00.3.
constexpr double kStart = 12 * 3600.0 + 0.3;

struct World {
  World(bool backoff, double scale)
      : t(kStart), mouse(t.console()), standard(t.console(), mouse), scale(scale) {
    t.console().setIdleBackoff(backoff);
  }
  rt::Console& con() { return t.console(); }
  void see(const std::string& what) { seen.push_back({what, t.elapsed()}); }
  // A stretch of the script, in seconds, made longer by the scale.
  TestRuntime& after(double seconds) { return t.after(seconds * scale); }

  TestRuntime t;
  MouseShim mouse;
  Standard standard;
  std::vector<Seen> seen;
  double scale;
};

MENUTYPE menuWithClock(int16_t clock) {
  MENUTYPE m;
  m.ACTION = 2;
  m.COLUMNS = 1;
  m.TOPROW = 10;
  m.LEFTCOL = 30;
  m.FGD = 7;
  m.BGDEDGE = 1;
  m.EDGELINE = 3;
  m.CLOCK = clock;
  m.CLOCKROW = 1;
  m.CLOCKCOL = 73;
  return m;
}

void menu(World& w, int16_t clock) {
  w.after(3.3).extended(rt::scan::kDown);
  w.after(2.1).enter();
  rt::Array1<std::string> items;
  items.dim(3);
  items(1) = "Computer";
  items(2) = "Ann";
  items(3) = "Bob";
  MENUTYPE m = menuWithClock(clock);
  w.standard.MOUSEMENU(m, items, "Player", "");
  w.see("choice " + std::to_string(m.CHOICE));
}

struct Program {
  std::string name;
  std::function<void(World&)> run;
};

// The programs' waits, and loops that must keep their pace.
const std::vector<Program>& programs() {
  static const std::vector<Program> p = {
      {"yes or no",
       [](World& w) {
         w.after(2).type("x");
         w.after(1.5).type("y");
         for (std::string k; k != "y";)
           if (!(k = w.con().pollKey()).empty()) w.see(k);
       }},
      {"field editor",
       [](World& w) {
         w.after(1).type("a");
         w.after(2).type("b");
         w.after(0.5).enter();
         std::string field = "    ";
         w.standard.FIELDEDITOR(field, 0);
         w.see(field);
       }},
      {"line input",
       [](World& w) {
         w.after(1.2).type("AB");
         w.after(3).enter();
         w.see(w.con().readLine("Name"));
       }},
      {"pause, a click",
       [](World& w) {
         w.after(2.5).mouse(10, 5, 1).mouse(10, 5, 0);
         w.standard.PAUSE();
         w.see("pause over");
       }},
      {"menu without its clock", [](World& w) { menu(w, 0); }},
      {"menu with its clock", [](World& w) { menu(w, 1); }},
      {"end prompt",
       [](World& w) {
         w.after(4).key("q");
         testing::runProgram([&] { w.con().endWithPrompt(); });
         w.see("ended");
       }},
      {"cannot find",
       [](World& w) {
         w.t.setProgramPath("/nowhere/KALDRON");
         w.after(2.7).key("q");
         testing::runProgram([&] { ProgramLauncher(w.con()).PELAUNCH("VX", " /CHAIN"); });
         w.see("ended");
       }},
      // The clock as a loop shows it: every second, the moment it changes.
      {"a clock on the screen",
       [](World& w) {
         w.after(5.5).enter();
         int16_t b = 0, h = 0, v = 0;
         std::string last;
         while (w.con().pollKey().empty()) {
           w.mouse.MOUSE(3, b, h, v);
           w.mouse.MOUSE(11, b, h, v);
           std::string text = w.con().clockText();
           w.con().locate(1, 73);
           w.con().print(text);
           if (text != last) w.see(last = text);
         }
       }},
      // Every tick, the moment it comes; the key comes a millisecond into
      // the tick that starts 2.0077 s after the start (a loop that reads
      // the clock again and again sleeps through the rest of a tick).
      {"a loop on the clock's ticks",
       [](World& w) {
         w.after(2.0087).enter();
         double last = -1;
         std::string k;
         while ((k = w.con().pollKey()).empty()) {
           double c = w.con().clockSeconds();
           if (c != last) w.see(std::to_string(last = c));
         }
         w.see(k);
       }},
      {"a delay",
       [](World& w) {
         w.standard.DELAY(1.5);
         w.see("delay over");
       }},
      {"tones while polling",
       [](World& w) {
         w.after(1.7).key("k");
         for (int i = 0; i < 6; ++i) {
           w.con().playTone(440, 4);
           w.see("tone " + w.con().pollKey());
         }
       }},
      // Loops whose every pass changes what they show or look at.
      {"a counter on the screen",
       [](World& w) {
         w.after(1).enter();
         int n = 0;
         while (w.con().pollKey().empty()) {
           w.con().locate(1, 1);
           w.con().printNumber(++n);
         }
         w.see(std::to_string(n));
       }},
      {"lines printed",
       [](World& w) {
         w.after(1).enter();
         while (w.con().pollKey().empty()) w.con().printToPrinter("line");
         w.see(std::to_string(w.t.printerLines().size()));
       }},
      {"a file looked for",
       [](World& w) {
         w.after(1).enter();
         int n = 0;
         while (!w.con().fileExists("NOTHERE.TMP") && w.con().pollKey().empty()) ++n;
         w.see(std::to_string(n));
       }},
  };
  return p;
}

struct Outcome {
  std::vector<Seen> seen;
  int waits;
  double seconds;
};

Outcome outcomeOf(const Program& p, bool backoff, double scale = 1) {
  World w(backoff, scale);
  p.run(w);
  return {w.seen, w.t.waits(), w.t.elapsed()};
}

TEST(Waiting, WithTheBackOffEveryProgramSeesWhatItSawAndNoLater) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Outcome paced = outcomeOf(p, false), quiet = outcomeOf(p, true);
    ASSERT_EQ(quiet.seen.size(), paced.seen.size());
    ASSERT_FALSE(paced.seen.empty());
    for (size_t i = 0; i < paced.seen.size(); ++i) {
      SCOPED_TRACE(paced.seen[i].what);
      EXPECT_EQ(quiet.seen[i].what, paced.seen[i].what);
      EXPECT_LE(quiet.seen[i].at, paced.seen[i].at + 1e-6);
    }
  }
}

TEST(Waiting, AClockShownOrReadIsSeenAsItChanges) {
  // The seconds from 12:00:00.3, each seen within a millisecond of its start.
  const Outcome clock = outcomeOf(programs()[8], true);
  ASSERT_EQ(clock.seen.size(), 6u);
  for (size_t i = 0; i < clock.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clock.seen[i].what, "12:00:0" + std::to_string(i));
    if (i > 0) {
      EXPECT_NEAR(clock.seen[i].at, static_cast<double>(i) - 0.3, 1e-3);
    }
  }
  // Every tick in turn, none left out, each within a millisecond.
  const Outcome ticks = outcomeOf(programs()[9], true);
  ASSERT_EQ(ticks.seen.size(), 39u);  // 38 ticks and the key
  for (size_t i = 1; i + 1 < ticks.seen.size(); ++i) {
    SCOPED_TRACE(i);
    const double tick = std::stod(ticks.seen[i].what), before = std::stod(ticks.seen[i - 1].what);
    EXPECT_NEAR(tick - before, 1 / 18.2, 1e-5);
    EXPECT_NEAR(ticks.seen[i].at, tick - kStart, 1e-3);
  }
}

TEST(Waiting, AProgramWaitingForTheUserWakesAFewTimesASecond) {
  // Without the back-off each of these wakes some 250 times a second. With
  // it: about once a second, and once or twice more for each second a clock
  // on the screen changes.
  // The programs' waits, each ten times as long as above.
  for (size_t i = 0; i < 8; ++i) {
    const Program& p = programs()[i];
    SCOPED_TRACE(p.name);
    const Outcome paced = outcomeOf(p, false, 10), quiet = outcomeOf(p, true, 10);
    EXPECT_GT(paced.waits / paced.seconds, 100);
    EXPECT_LE(quiet.waits / quiet.seconds, p.name == "menu with its clock" ? 3.5 : 1.5);
  }
}

}  // namespace
}  // namespace vx
