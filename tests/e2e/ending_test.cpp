// The ways a program is ended from outside: every signal that ends it leaves
// the terminal as the shell had it and gives the status 128 + the signal's
// number, wherever the program is; and the terminal's loss ends it even where
// hang-ups are ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>

#include "tests/support/pty_session.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// A place in a program where a user may be when the signal comes.
struct Place {
  const char* name;
  const char* program;
  // Brings the program there; false when it never got there.
  std::function<bool(TmuxSession&)> reach;
};

bool atTheTitle(TmuxSession& s) {
  // The banner's first row is drawn while the tune plays.
  return s.waitForRow(4, "\u2588\u2588");
}

bool atThePrinterQuestion(TmuxSession& s) {
  if (!s.waitForText("Do you want Instructions (y or n)?")) return false;
  s.type("y");
  return s.waitForText("Send output to printer (y or n)?");
}

bool inTheStardateField(TmuxSession& s) {
  if (!s.waitForText("Do you want Instructions (y or n)?")) return false;
  s.type("n");
  return s.waitForText("Stardate:");
}

TEST(EndingE2E, EverySignalThatEndsTheProgramLeavesTheTerminalSane) {
  const std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,     SIGILL,    SIGTRAP, SIGABRT,
                                    SIGBUS,  SIGFPE,  SIGUSR1,     SIGSEGV,   SIGUSR2, SIGPIPE,
                                    SIGALRM, SIGTERM, SIGXCPU,     SIGVTALRM, SIGPROF, SIGSYS,
                                    SIGIO,   SIGPWR,  SIGRTMIN + 1};
  const std::vector<Place> places = {
      {"KALDRON at the title", "KALDRON", atTheTitle},
      {"VXCREATE at the printer question", "VXCREATE", atThePrinterQuestion},
      {"VXCREATE in the stardate field", "VXCREATE", inTheStardateField},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    // One program for each signal, all running at once.
    std::vector<std::unique_ptr<TmuxSession>> sessions;
    for (size_t i = 0; i < signals.size(); ++i) {
      sessions.push_back(std::make_unique<TmuxSession>());
      sessions.back()->addProgram(place.program);
      sessions.back()->start(place.program);
    }
    for (size_t i = 0; i < signals.size(); ++i) {
      TmuxSession& s = *sessions[i];
      ASSERT_TRUE(place.reach(s)) << describeScreen(s);
      s.signalProgram(signals[i]);
    }
    for (size_t i = 0; i < signals.size(); ++i) {
      SCOPED_TRACE(strsignal(signals[i]));
      TmuxSession& s = *sessions[i];
      EXPECT_EQ(s.waitForExit(), 128 + signals[i]);
      const std::string stty = s.sttyAfterExit();
      EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
      EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
      EXPECT_NE(stty.find(" icrnl"), std::string::npos) << stty;
      EXPECT_FALSE(s.mouseReportingOn());
      EXPECT_FALSE(s.keypadModeOn());
      EXPECT_FALSE(s.alternateScreenOn());
      EXPECT_TRUE(s.cursor().visible);
    }
  }
}

TEST(EndingE2E, TheTerminalsLossEndsTheProgramWithinASecondWhereHangUpsAreIgnored) {
  struct Case {
    const char* program;
    std::function<bool(PtySession&)> reach;
  };
  const std::vector<Case> cases = {
      {"KALDRON", [](PtySession& p) { return p.waitUntil([&] { return !p.row(4).empty(); }); }},
      {"VXCREATE",
       [](PtySession& p) {
         if (!p.waitForText("Do you want Instructions (y or n)?")) return false;
         p.send("n");
         return p.waitForText("Stardate:");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TmuxSession files;  // only its folder
    files.addProgram(c.program);
    PtySession p;
    p.start("/usr/bin/env", {"--ignore-signal=HUP", std::string("./") + c.program}, files.folder());
    ASSERT_TRUE(c.reach(p)) << p.screenText();
    p.closeTerminal();
    // Gone within the second, sound device and all, with a hang-up's status.
    EXPECT_EQ(p.waitForExit(1.0), 129);
  }
}

}  // namespace
}  // namespace vx::e2e
