// Ending never waits on the sound server: with the test run's own PulseAudio
// server stopped (SIGSTOP) while KALDRON plays to it, every way the program
// ends is over within half a second, with its usual status and the terminal
// as the shell had it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

constexpr double kEndWithin = 0.5;

// The server stopped while this lives; it is continued however the test
// ends.
class StoppedServer {
 public:
  explicit StoppedServer(pid_t pid) : pid_(pid) {
    ::kill(pid_, SIGSTOP);
    stopped_ = TmuxSession::waitUntil([&] { return state() == 'T'; });
  }
  ~StoppedServer() { ::kill(pid_, SIGCONT); }
  StoppedServer(const StoppedServer&) = delete;
  StoppedServer& operator=(const StoppedServer&) = delete;
  bool stopped() const { return stopped_; }

 private:
  // The process state letter of /proc/PID/stat: 'T' when stopped.
  char state() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
  }
  pid_t pid_;
  bool stopped_ = false;
};

// Whether the program plays to the server: SDL's audio thread runs once the
// device is open.
bool devicePlays(int pid) {
  return TmuxSession::waitUntil([&] {
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0) return true;
    }
    return false;
  });
}

std::map<std::string, std::string> pulse(const SoundServer& server) {
  return {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", server.server}};
}

bool atTheTitle(TmuxSession& s) {
  // The banner's first row is drawn once the tune has begun.
  return s.waitForRow(4, "\u2588\u2588");
}

bool atTheQuestion(TmuxSession& s) {
  // The second run of the tune still plays when the question comes.
  return s.waitForRow(22, "Do you want Instructions (y or n)?", 30);
}

void expectShellModes(const TmuxSession& s) {
  const std::string stty = s.sttyAfterExit();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_FALSE(s.mouseReportingOn());
  EXPECT_FALSE(s.alternateScreenOn());
}

TEST(StoppedSoundServerE2E, EveryEndIsOverWithinHalfASecondWithItsStatus) {
  std::string why;
  const auto server = SoundServer::fromEnvironment(why);
  ASSERT_TRUE(server) << why;

  struct Case {
    const char* name;
    bool withGame;
    std::function<bool(TmuxSession&)> reach;
    // What ends the program once the server is stopped.
    std::vector<std::string> keys;
    int status;
  };
  const std::vector<Case> cases = {
      {"F10 during the tune", true, atTheTitle, {"F10"}, 0},
      // No game beside it: " Cannot find ", then the end prompt and a key.
      {"the end prompt",
       false,
       [](TmuxSession& s) {
         if (!atTheQuestion(s)) return false;
         s.type("n");
         return s.waitForText("Press any key to continue");
       },
       {"x"},
       3},
      // The game takes the program's place and ends at once with 0.
      {"the hand-over", true, atTheQuestion, {"n"}, 0},
  };
  // All at once, so that the title plays once for all of them.
  std::vector<std::unique_ptr<TmuxSession>> sessions;
  for (const Case& c : cases) {
    sessions.push_back(std::make_unique<TmuxSession>());
    sessions.back()->addProgram("KALDRON");
    if (c.withGame) sessions.back()->addStandIn("VX");
    sessions.back()->start("KALDRON", {}, pulse(*server));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    TmuxSession& s = *sessions[i];
    ASSERT_TRUE(cases[i].reach(s)) << describeScreen(s);
    ASSERT_TRUE(devicePlays(s.programPid()));
    StoppedServer stopped(server->pid);
    ASSERT_TRUE(stopped.stopped());
    const auto t0 = std::chrono::steady_clock::now();
    s.sendKeys(cases[i].keys);
    EXPECT_EQ(s.waitForExit(kEndWithin), cases[i].status) << describeScreen(s);
    EXPECT_LE(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
              kEndWithin);
    expectShellModes(s);
    if (cases[i].name == std::string("the hand-over")) {
      EXPECT_TRUE(s.waitForStandIn());
    }
  }
}

TEST(StoppedSoundServerE2E, TheTerminalsLossWhereHangUpsAreIgnoredEndsWithinHalfASecond) {
  std::string why;
  const auto server = SoundServer::fromEnvironment(why);
  ASSERT_TRUE(server) << why;
  TmuxSession files;  // only its folder
  files.addProgram("KALDRON");
  PtySession p;
  p.start("/usr/bin/env", {"--ignore-signal=HUP", "./KALDRON"}, files.folder(), pulse(*server));
  ASSERT_TRUE(p.waitUntil([&] { return !p.row(4).empty(); })) << p.screenText();
  ASSERT_TRUE(devicePlays(p.pid()));
  StoppedServer stopped(server->pid);
  ASSERT_TRUE(stopped.stopped());
  p.closeTerminal();
  EXPECT_EQ(p.waitForExit(kEndWithin), 129);
}

}  // namespace
}  // namespace vx::e2e
