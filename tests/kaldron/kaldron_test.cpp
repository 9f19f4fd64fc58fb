// The front end from start to hand-over on the test runtime.
#include "kaldron/kaldron.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "runtime/testing/test_runtime.h"
#include "suite/chain.h"
#include "tests/support/full_state.h"
#include "tests/support/scratch_dir.h"

namespace vx {
namespace {

using testing::runProgram;
using testing::ScratchDir;
using testing::TestRuntime;

const std::string kLoading = "Loading Vexaria Command Processor...";

// Sets up a start that can succeed: an empty VX beside the program path is the target to hand over
// to. dir is declared before t, so the folder is made first and outlives the runtime.
struct FrontEnd {
  FrontEnd() {
    dir.write("VX", "");
    t.setProgramPath((dir.path() / "KALDRON").string());
    t.setIdleLimit(30);
  }
  ScratchDir dir;
  TestRuntime t;
};

TEST(Kaldron, WithoutInstructionsHandsOverOverTheTitlePicture) {
  FrontEnd f;
  f.t.type("q").type("n");
  Kaldron k(f.t.console());
  auto end = runProgram([&] { k.run(); });
  ASSERT_TRUE(end);
  // A hand-over ends the program with ExitNow, where the F10 test below gets F10.
  EXPECT_EQ(end->how, rt::ProgramExit::How::ExitNow);
  ASSERT_TRUE(f.t.started());
  EXPECT_EQ(f.t.started()->path, (f.dir.path() / "VX").string());
  EXPECT_EQ(f.t.started()->args, std::vector<std::string>{"/CHAIN"});
  EXPECT_EQ(k.state().PROGMODE, 0);
  // The file is left in place for the started program to read.
  EXPECT_TRUE(std::filesystem::exists("VXCHAIN.TMP"));
  // The loading line over the blanked prompt row; the title picture stays.
  EXPECT_EQ(f.t.row(22), " " + kLoading + std::string(80 - 1 - kLoading.size(), ' '));
  EXPECT_EQ(f.t.row(6).substr(63, 3), "<+>");
  EXPECT_EQ(f.t.cell(18, 65).ch, 176);
  EXPECT_TRUE(f.t.printerLines().empty());
}

TEST(Kaldron, WithPrintedInstructionsHandsOverOverTheLastPage) {
  FrontEnd f;
  std::string doc;
  for (int i = 1; i <= 25; ++i) doc += "Instructions line " + std::to_string(i) + "\r\n";
  f.dir.write("VXINST.DOC", doc);
  // The first y asks for the instructions, the second for the printout, and the blank turns the
  // page.
  f.t.type("y").type("y").key(" ");
  Kaldron k(f.t.console());
  auto end = runProgram([&] { k.run(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->how, rt::ProgramExit::How::ExitNow);
  EXPECT_EQ(f.t.printerLines().size(), 25u);
  // All the pages go out as one printer job.
  EXPECT_EQ(f.t.printerJobsFinished(), 1);
  EXPECT_EQ(f.t.row(1).substr(0, 20), "Instructions line 23");
  EXPECT_EQ(f.t.row(22).substr(1, kLoading.size()), kLoading);
}

TEST(Kaldron, F10DuringTheTitleEndsAtOnceWithoutHandingOver) {
  // Moments spread over the title. Each gets a FrontEnd of its own, so that the clock starts at 0
  // and no earlier run can have left a chain file.
  for (double when : {0.5, 3.0, 6.5, 9.0}) {
    SCOPED_TRACE(when);
    FrontEnd f;
    f.t.after(when).f10();
    Kaldron k(f.t.console());
    auto end = runProgram([&] { k.run(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->how, rt::ProgramExit::How::F10);
    // The program has to end within 0.1 s of the key, not at the end of the part being shown.
    EXPECT_NEAR(f.t.elapsed(), when, 0.1);
    EXPECT_FALSE(f.t.started());
    EXPECT_FALSE(std::filesystem::exists("VXCHAIN.TMP"));
  }
}

TEST(FrontEnd, HandsOnWhatItReadExceptProgmode) {
  ScratchDir dir;
  dir.write("VX", "");
  const std::vector<uint8_t> bytes = encodeChain(test::fullState());
  const std::string before(bytes.begin(), bytes.end());
  dir.write("VXCHAIN.TMP", before);
  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  t.setProgramPath((dir.path() / "KALDRON").string());
  Kaldron k(t.console());
  // No title is run between the two steps, so the state goes straight from the file that was read
  // to the one written.
  auto end = runProgram([&] {
    k.startup();
    k.handOver();
  });
  ASSERT_TRUE(end);
  std::string after = dir.read("VXCHAIN.TMP");
  ASSERT_EQ(after.size(), before.size());
  // Bytes 2 and 3 are the second scalar. The checks around it want everything else unchanged,
  // which is why the sizes are compared first.
  EXPECT_EQ(after.substr(2, 2), std::string(2, '\0'));  // PROGMODE now 0
  EXPECT_EQ(after.substr(0, 2), before.substr(0, 2));
  EXPECT_EQ(after.substr(4), before.substr(4));
}

}  // namespace
}  // namespace vx
