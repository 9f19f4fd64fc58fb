// The ways a program is ended from outside: every signal that ends it leaves
// the terminal as the shell had it and gives the status 128 + the signal's
// number, wherever the program is; and the terminal's loss ends it even where
// hang-ups are ignored, also when it comes while the chain file is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "suite/chain.h"
#include "tests/support/largest_state.h"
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

// Whether the process has a file of the folder open for writing.
bool writingInFolder(pid_t pid, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(proc + "/fd", ec)) {
    std::error_code lec;
    const std::string target = fs::read_symlink(e.path(), lec).string();
    if (lec || target.rfind(folder + "/", 0) != 0) continue;
    std::ifstream info(proc + "/fdinfo/" + e.path().filename().string());
    std::string key, value;
    while (info >> key >> value)
      if (key == "flags:" && (std::stoi(value, nullptr, 8) & O_ACCMODE) != O_RDONLY) return true;
  }
  return false;
}

char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), {});
  const size_t close = all.rfind(')');
  return close != std::string::npos && close + 2 < all.size() ? all[close + 2] : '?';
}

TEST(EndingE2E, TheTerminalsLossDuringTheChainWriteIsSeenBeforeTheGameStarts) {
  TmuxSession files;  // only its folder
  files.addProgram("KALDRON");
  files.addStandIn("VX");
  // A large state to hand on: every location text 16 KiB, a chain file of
  // about 80 MB.
  GameState state = test::largestState();
  state.PROGMODE = 0;
  for (int x = 1; x <= 70; ++x)
    for (int y = 1; y <= 70; ++y) state.LOCATION(x, y) = std::string(16384, '\xb0');
  const std::vector<uint8_t> bytes = encodeChain(state);
  const std::string chain(bytes.begin(), bytes.end());
  files.writeFile("VXCHAIN.TMP", chain);

  PtySession p;
  // Started as by another program of the suite, to read the chain file.
  p.start("/usr/bin/env", {"--ignore-signal=HUP", "./KALDRON", "/CHAIN"}, files.folder());
  ASSERT_TRUE(p.waitForText("Do you want Instructions (y or n)?", 40)) << p.screenText();
  p.send("n");
  // Held in the middle of the chain write while its terminal is closed.
  const std::string folder = std::filesystem::canonical(files.folder()).string();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool writing = false;
  while (!(writing = writingInFolder(p.pid(), folder)) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(writing) << "the chain file was never written";
  kill(p.pid(), SIGSTOP);
  ASSERT_TRUE(TmuxSession::waitUntil([&] { return processState(p.pid()) == 'T'; }));
  ASSERT_TRUE(writingInFolder(p.pid(), folder)) << "the write was over before the stop";
  p.closeTerminal();
  kill(p.pid(), SIGCONT);

  EXPECT_EQ(p.waitForExit(20), 129);
  EXPECT_FALSE(files.fileExists("VX.ARGS")) << "the game was started";
  EXPECT_TRUE(files.readFile("VXCHAIN.TMP") == chain) << "the chain file is not the whole state";
}

}  // namespace
}  // namespace vx::e2e
