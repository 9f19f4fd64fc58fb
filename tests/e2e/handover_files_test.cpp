// What the hand-over leaves to the game in a real terminal: no open file of
// the program's own, and no game at all when the chain file cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/support/close_failing_disk.h"
#include "tests/support/pty_session.h"
#include "tests/support/small_disk.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

constexpr double kToHandOver = 40;  // the title sequence takes its time
const std::vector<TmuxSession::Prompt> kNoInstructions = {
    {"Do you want Instructions (y or n)?", {"n"}}};

TEST(HandOverE2E, TheGameInheritsOnlyStandardInputOutputAndError) {
  TmuxSession s;
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  // The sound capture and the printer file are open while the program runs.
  s.writeFile("VXINST.DOC", "First line\r\nSecond line\r\n");
  s.start("KALDRON", {},
          {{"VX_WAV_CAPTURE", "sound.wav"},
           {"VX_PRINTER_FILE", "printed.txt"},
           {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(s.waitAnswering(
      [&] { return s.fileExists("VX.ARGS"); },
      {{"Do you want Instructions (y or n)?", {"y"}}, {"Send output to printer (y or n)?", {"y"}}},
      kToHandOver))
      << describeScreen(s);
  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->fds, "0 1 2\n");
  EXPECT_EQ(s.readFile("printed.txt"), "First line\nSecond line\n");
  EXPECT_TRUE(s.fileExists("sound.wav"));
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST(HandOverE2E, AFullDiskIsShownAndTheGameIsNotStarted) {
  using testing::SmallDisk;
  TmuxSession s;
  SmallDisk disk(s.folder(), SmallDisk::Kind::FileSystem, 16 << 20);
  if (disk.kind() != SmallDisk::Kind::FileSystem)
    GTEST_SKIP() << "mounting a small file system needs root";
  s.addProgram("KALDRON");
  s.addStandIn("VX");
  const std::string earlier = "the chain file of an earlier hand-over";
  s.writeFile("VXCHAIN.TMP", earlier);
  disk.leaveRoom(0);
  s.start("KALDRON");
  auto ended = [&] {
    return s.fileExists("VX.ARGS") ||
           s.screenText().find("Press any key to continue") != std::string::npos;
  };
  ASSERT_TRUE(s.waitAnswering(ended, kNoInstructions, kToHandOver)) << describeScreen(s);
  EXPECT_FALSE(s.fileExists("VX.ARGS"));
  EXPECT_NE(s.screenText().find("Disk full (error 61)"), std::string::npos) << describeScreen(s);
  EXPECT_EQ(s.readFile("VXCHAIN.TMP"), earlier);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(s.folder()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{".filler", "KALDRON", "VX", "VXCHAIN.TMP"}));
  s.sendKeys({"x"});
  // A runtime error ends with status 2 once the end prompt is answered.
  EXPECT_EQ(s.waitForExit(), 2) << describeScreen(s);
}

namespace fs = std::filesystem;

// Every name in a folder with what lies there: a short file's bytes, a
// longer one's size, or its kind.
std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string& what = out[e.path().filename().string()];
    if (e.is_symlink() || !e.is_regular_file()) {
      what = "not a plain file";
    } else if (e.file_size() > 100) {
      what = std::to_string(e.file_size()) + " bytes";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      what = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return out;
}

// The file the process has open in the folder, as /proc shows it (a file
// without a name as "#inode (deleted)"); empty when there is none.
std::string openIn(pid_t pid, const std::string& folder) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind(folder + "/", 0) == 0) return target.substr(folder.size() + 1);
  }
  return "";
}

// Waits, a millisecond between looks, until the condition holds.
bool pollUntil(const std::function<bool()>& cond, double seconds) {
  const timespec ms{0, 1000000};
  for (double waited = 0; waited < seconds; waited += 0.001) {
    if (cond()) return true;
    nanosleep(&ms, nullptr);
  }
  return cond();
}

bool stopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

TEST(HandOverE2E, AnEndingSignalDuringALargeChainWriteLeavesTheFolderAsItWas) {
  TmuxSession files;  // only its folder, for all the runs
  files.addProgram("vx_console_host");
  const std::string top = fs::canonical(files.folder()).string();
  fs::create_directory(top + "/fuse");
  struct Place {
    const char* name;
    std::string folder;
    bool unnamed;  // whether the file is written without a name
  } places[] = {
      {"on the machine's disk", top, true},
      {"on a file system that makes no unnamed files", top + "/fuse", false},
  };
  std::string unavailable;
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    std::optional<testing::CloseFailingDisk> fuse;
    if (!place.unnamed) {
      fuse.emplace(place.folder);
      if (!fuse->mounted()) {
        unavailable = fuse->why();
        continue;
      }
    }
    std::ofstream(place.folder + "/VXCHAIN.TMP") << "the chain file of an earlier hand-over";
    const std::map<std::string, std::string> before = folderContents(place.folder);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(strsignal(sig));
      for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        PtySession p;
        p.start(top + "/vx_console_host", {"chain"}, place.folder);
        ASSERT_TRUE(p.waitForText("CHAIN READY", 30)) << p.screenText();
        p.send("x");
        // Caught in the middle of its write (held there while the signal is
        // sent), then let go.
        ASSERT_TRUE(pollUntil([&] { return !openIn(p.pid(), place.folder).empty(); }, 30));
        kill(p.pid(), SIGSTOP);
        ASSERT_TRUE(pollUntil([&] { return stopped(p.pid()); }, 10));
        const std::string open = openIn(p.pid(), place.folder);
        ASSERT_FALSE(open.empty()) << "the write ended before the signal came";
        if (place.unnamed) {
          EXPECT_NE(open.find("(deleted)"), std::string::npos) << open;
        } else {
          EXPECT_EQ(open, "VXCHAIN.TMP.new");
        }
        kill(p.pid(), sig);
        kill(p.pid(), SIGCONT);
        EXPECT_EQ(p.waitForExit(30), 128 + sig);
        EXPECT_EQ(folderContents(place.folder), before);
      }
    }
  }
  if (!unavailable.empty()) GTEST_SKIP() << "no file system without unnamed files: " << unavailable;
}

}  // namespace
}  // namespace vx::e2e
