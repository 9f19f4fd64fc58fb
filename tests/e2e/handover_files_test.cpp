// What the hand-over leaves to the game in a real terminal: no open file of
// the program's own, and no game at all when the chain file cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "runtime/testing/small_disk.h"
#include "tests/e2e/tmux_session.h"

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

}  // namespace
}  // namespace vx::e2e
