/*
 * Checks which file the launcher picks to start and how the calling program ends. The path cases
 * call launchTarget alone. The others run PELAUNCH inside runProgram, which hands back the way the
 * program ended, while the test runtime records what was started. Each of these needs the scratch
 * folder made first and the program path set before the launch, since the target is looked for
 * beside the running program.
 */
#include "console/pelaunch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/testing/test_runtime.h"
#include "tests/support/scratch_dir.h"

namespace vx {
namespace {

using testing::runProgram;
using testing::ScratchDir;
using testing::TestRuntime;

// The whole last part of the path is replaced, so the old extension goes with it, and the new name
// is put in upper case: "vx" beside "/opt/a\b/KALDRON" gives "/opt/a\b/VX.exe". There the slash
// comes after the backslash and wins; in the second row it is the other way round.
TEST(Launcher, TargetPathTakesTheLaterSeparatorAndTheExtension) {
  struct Case {
    const char* programPath;
    const char* prog;
    const char* withExe;
    const char* withoutExtension;
  } cases[] = {
      {"C:\\GAMES\\KALDRON.EXE", "VX", "C:\\GAMES\\VX.exe", "C:\\GAMES\\VX"},
      {"C:\\GAMES/NEW\\KALDRON.EXE", "VX", "C:\\GAMES/NEW\\VX.exe", "C:\\GAMES/NEW\\VX"},
      {"./bin/KALDRON", "VX", "./bin/VX.exe", "./bin/VX"},
      {"KALDRON", "VX", "VX.exe", "VX"},
      {"/opt/a\\b/KALDRON", "vx", "/opt/a\\b/VX.exe", "/opt/a\\b/VX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programPath);
    EXPECT_EQ(launchTarget(c.programPath, c.prog, ".exe"), c.withExe);
    EXPECT_EQ(launchTarget(c.programPath, c.prog, ""), c.withoutExtension);
  }
}

TEST(Launcher, StartsTheTargetByItsExactPathWithItsArgumentsAndEnds) {
  ScratchDir dir;
  // Quotes, blanks and shell characters in the folder's name change nothing.
  const std::string folder = "my \"new\" games $(rm -rf x) & 'more'";
  std::filesystem::create_directory(folder);
  dir.write(folder + "/VX", "");
  TestRuntime t;
  t.setProgramPath((dir.path() / folder / "KALDRON").string());
  // The name is given in lower case but the file is VX, and the blank before /CHAIN must not reach
  // the started program's argument.
  auto end = runProgram([&] { ProgramLauncher(t.console()).PELAUNCH("vx", " /CHAIN"); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, rt::ProgramExit::How::ExitNow);
  EXPECT_EQ(end->code, 0);
  ASSERT_TRUE(t.started());
  EXPECT_EQ(t.started()->path, (dir.path() / folder / "VX").string());
  EXPECT_EQ(t.started()->args, std::vector<std::string>{"/CHAIN"});
  EXPECT_EQ(t.text().find("Cannot find"), std::string::npos);
}

TEST(Launcher, EmptyArgumentsStartTheTargetAlone) {
  ScratchDir dir;
  dir.write("VX", "");
  TestRuntime t;
  t.setProgramPath((dir.path() / "KALDRON").string());
  runProgram([&] { ProgramLauncher(t.console()).PELAUNCH("VX", ""); });
  ASSERT_TRUE(t.started());
  EXPECT_TRUE(t.started()->args.empty());
}

TEST(Launcher, MissingTargetOrADirectoryOfItsNameEndsThroughTheKeyPrompt) {
  for (bool directory : {false, true}) {
    SCOPED_TRACE(directory);
    ScratchDir dir;
    if (directory) std::filesystem::create_directory("VX");
    TestRuntime t;
    // This key answers the prompt at the end; scriptDone below shows that it was taken.
    t.type("k");
    std::string path = (dir.path() / "KALDRON").string();
    t.setProgramPath(path);
    // Leaves the cursor in the middle of row 3, so that the message on row 4 proves a new line was
    // begun first.
    t.console().locate(3, 5);
    t.console().print("x");
    auto end = runProgram([&] { ProgramLauncher(t.console()).PELAUNCH("VX", " /CHAIN"); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->how, rt::ProgramExit::How::EndPrompt);
    EXPECT_EQ(end->code, 3);
    EXPECT_FALSE(t.started());
    std::string target = (dir.path() / "VX").string();
    // 13 is the length of " Cannot find " with both its outer blanks.
    EXPECT_EQ(t.row(4).substr(0, 13 + target.size()), " Cannot find " + target);
    EXPECT_NE(t.row(5).find("Press any key to continue"), std::string::npos);
    EXPECT_TRUE(t.scriptDone());
  }
}

}  // namespace
}  // namespace vx
