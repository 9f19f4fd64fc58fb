// The chain writer when the disk fills up, when odd things lie under the names
// it uses, and when F10 comes while it writes: the game starts only on a
// whole chain file, and nothing of the user's is changed otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "runtime/bytes.h"
#include "runtime/testing/test_runtime.h"
#include "suite/chain.h"
#include "tests/support/close_failing_disk.h"
#include "tests/support/largest_state.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::SmallDisk;
using testing::TestRuntime;

const std::string kOldChain = "the chain file of an earlier hand-over";

// A folder to run in (the current one) and the program's own folder, with
// the game's program file in it.
class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("bin");
    dir_.write("bin/VX", "");
    fs::create_directory("run");
    fs::current_path("run");
  }

  struct Result {
    int error = 0;  // the runtime error raised, 0 for none
    std::optional<rt::ProgramExit> end;
    std::optional<testing::StartedProgram> started;
  };
  Result handOver(const GameState& state, bool pressF10 = false) {
    TestRuntime t;
    t.setProgramPath((dir_.path() / "bin" / "KALDRON").string());
    t.console().trapF10(true);
    if (pressF10) t.f10();
    GameState s = state;
    Result r;
    try {
      r.end = testing::runProgram([&] {
        PeChain w(t.console(), s);
        w.PETARGET = "VX";
        w.write();
      });
    } catch (const rt::RuntimeError& e) {
      r.error = e.number();
    }
    r.started = t.started();
    return r;
  }

  // Every name in the current folder, whatever it is.
  static std::set<std::string> names() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.insert(e.path().filename().string());
    return out;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string bytesOf(const GameState& s) {
    std::vector<uint8_t> b = encodeChain(s);
    return {b.begin(), b.end()};
  }

  ScratchDir dir_;
};

TEST_F(HandOver, AFileOfManyMegabytesIsWrittenInTheLayoutsOrder) {
  // Blocks far larger than any buffer, texts of odd lengths (one longer
  // than a megabyte) and records that end up at odd offsets.
  GameState s;
  s.DIRECTION.dim(1, 400000);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 400000; ++j) s.DIRECTION(i, j) = static_cast<int16_t>(j * 7 - i);
  s.LOCATION.dim(0, 2);
  s.LOCATION(0, 0) = std::string(700001, 'a');
  s.LOCATION(0, 1) = std::string(1048577, 'b');
  s.LOCATION(0, 2) = "ccccc";
  s.FLEET.dim(20000);
  for (int i = 0; i <= 20000; ++i) s.FLEET(i).SHIPCOUNT = static_cast<int16_t>(i);

  // The layout, field by field.
  rt::ByteWriter w;
  for (int k = 0; k < 22; ++k) w.i16(0);  // the nine scalars and M1
  for (int k = 0; k < 3; ++k) w.i16(0);   // C, CONTROL and DAMGE absent
  w.i16(-1);
  w.i32(1);
  w.i32(400000);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 400000; ++j) w.i16(static_cast<int16_t>(j * 7 - i));
  for (int k = 0; k < 3; ++k) w.i16(0);  // DISTANCE, Q and STATUS absent
  w.i16(-1);
  w.i32(0);
  w.i32(2);
  for (const std::string& t : {s.LOCATION(0, 0), s.LOCATION(0, 1), s.LOCATION(0, 2)}) {
    w.i32(static_cast<int32_t>(t.size()));
    w.raw(t);
  }
  for (int k = 0; k < 2; ++k) w.i16(0);  // MESSAGE and PLAYERNAME absent
  w.i16(-1);
  w.i32(20000);
  for (int i = 0; i <= 20000; ++i) {
    w.raw(std::string(60, '\0'));    // the name, left empty
    w.i16(static_cast<int16_t>(i));  // SHIPCOUNT
    w.i16(0);                        // PLAYER
  }
  w.i16(0);  // SHIP absent

  Result r = handOver(s);
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(r.started);
  const std::string file = read("VXCHAIN.TMP");
  ASSERT_EQ(file.size(), w.bytes().size());
  EXPECT_TRUE(file == std::string(w.bytes().begin(), w.bytes().end()));
}

TEST_F(HandOver, AFullDiskLeavesTheOldChainFileAndStartsNothing) {
  struct Case {
    const char* name;
    GameState state;
    size_t room;
  } cases[] = {
      {"68-byte file of the front end", GameState{}, 0},
      {"large file of the creator", test::largestState(), 64 * 1024},
  };
  for (SmallDisk::Kind kind : {SmallDisk::Kind::FileSystem, SmallDisk::Kind::FileSizeLimit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SmallDisk disk(fs::current_path(), kind);
      SCOPED_TRACE(disk.kind() == SmallDisk::Kind::FileSystem ? "file system" : "size limit");
      write("VXCHAIN.TMP", kOldChain);
      disk.leaveRoom(c.room);
      const std::set<std::string> before = names();
      Result r = handOver(c.state);
      EXPECT_EQ(r.error, 61);
      EXPECT_FALSE(r.started);
      EXPECT_EQ(read("VXCHAIN.TMP"), kOldChain);
      EXPECT_EQ(names(), before);
    }
  }
}

TEST_F(HandOver, ACloseThatFailsLeavesTheOldChainFileAndStartsNothing) {
  testing::CloseFailingDisk disk(fs::current_path());
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  struct Case {
    const char* name;
    GameState state;
  } cases[] = {
      {"68-byte file of the front end", GameState{}},
      {"large file of the creator", test::largestState()},
  };
  write("VXCHAIN.TMP", kOldChain);
  ASSERT_EQ(read("VXCHAIN.TMP"), kOldChain);
  disk.failCloses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<std::string> before = names();
    Result r = handOver(c.state);
    EXPECT_EQ(r.error, 61);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(read("VXCHAIN.TMP"), kOldChain);
    EXPECT_EQ(names(), before);
  }
}

TEST_F(HandOver, NothingUnderItsNamesIsWrittenThroughOrRemoved) {
  write("MINE.TXT", "the user's own file");
  const std::string aside = "VXCHAIN.TMP.new", chain = "VXCHAIN.TMP";
  auto fifo = [](const std::string& at) {
    return [at] { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); };
  };
  auto link = [](const std::string& to, const std::string& at) {
    return [to, at] { fs::create_symlink(to, at); };
  };
  auto folder = [](const std::string& at) { return [at] { fs::create_directory(at); }; };
  struct Case {
    const char* name;
    std::function<void()> make;
    int error;
    std::function<void()> check;  // what lies under the name afterwards
  } cases[] = {
      {"FIFO at the aside name", fifo(aside), 0,
       [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside))); }},
      {"link to a file of the user's at the aside name", link("MINE.TXT", aside), 0,
       [&] { EXPECT_EQ(fs::read_symlink(aside), "MINE.TXT"); }},
      {"link to nothing at the aside name", link("NOWHERE", aside), 0,
       [&] {
         EXPECT_EQ(fs::read_symlink(aside), "NOWHERE");
         EXPECT_FALSE(fs::exists("NOWHERE"));
       }},
      {"directory at the aside name", folder(aside), 0, [&] { EXPECT_TRUE(fs::is_empty(aside)); }},
      // The chain file's own name: what lies there is replaced.
      {"link to a file of the user's at the chain file", link("MINE.TXT", chain), 0, [] {}},
      {"FIFO at the chain file", fifo(chain), 0, [] {}},
      {"directory at the chain file", folder(chain), 75, [&] { EXPECT_TRUE(fs::is_empty(chain)); }},
  };
  GameState s;
  s.PLAYERNAME.dim(1);
  s.PLAYERNAME(1) = "Ann";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // A reader holds a FIFO open, so that an open of it could not wait.
    int reader = -1;
    for (const std::string& at : {aside, chain})
      if (fs::is_fifo(fs::symlink_status(at)))
        reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::set<std::string> expected = names();
    if (c.error == 0) expected.insert(chain);
    Result r = handOver(s);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.started.has_value(), c.error == 0);
    if (c.error == 0) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(chain)));
      EXPECT_EQ(read(chain), bytesOf(s));
    }
    c.check();
    EXPECT_EQ(read("MINE.TXT"), "the user's own file");
    EXPECT_EQ(names(), expected);
    if (reader >= 0) {
      char byte;
      EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
      ::close(reader);
    }
    fs::remove_all(aside);
    fs::remove_all(chain);
  }
}

TEST_F(HandOver, F10WhileTheFileIsWrittenStartsNothingAndLeavesNothing) {
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "with an earlier chain file" : "without one");
    if (earlier) write("VXCHAIN.TMP", kOldChain);
    const std::set<std::string> before = names();
    Result r = handOver(test::largestState(), /*pressF10=*/true);
    ASSERT_TRUE(r.end);
    EXPECT_EQ(r.end->how, rt::ProgramExit::How::F10);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(names(), before);
    if (earlier) {
      EXPECT_EQ(read("VXCHAIN.TMP"), kOldChain);
    }
  }
}

}  // namespace
}  // namespace vx
