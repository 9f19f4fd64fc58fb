// The library's writers on a disk that fills up and against names that are
// not plain files: VXSAVE leaves an existing file as it was unless it writes
// the whole new one, and the message and guard files report a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "runtime/testing/small_disk.h"
#include "scenario/messages.h"
#include "scenario/scenario_file.h"
#include "scenario_fixture.h"

namespace vx {
namespace {

using test::Consoles;
using testing::SmallDisk;
namespace fs = std::filesystem;

const SmallDisk::Kind kFullDisks[] = {SmallDisk::Kind::FileSystem, SmallDisk::Kind::FileSizeLimit};

const char* kindName(const SmallDisk& d) {
  return d.kind() == SmallDisk::Kind::FileSystem ? "file system" : "size limit";
}

// The number of the runtime error the code raises; 0 when it raises none.
int errorOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const rt::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Every name in a folder, whatever it is.
std::set<std::string> names(const fs::path& dir = ".") {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

class FileFailures : public test::InTempFolder {
 protected:
  // Saves the state under the typed name; the runtime error it raises, or 0.
  static int save(const GameState& g, const std::string& typed) {
    Consoles c;
    GameState copy = g;
    c.t.type(typed).enter();
    return errorOf([&] { ScenarioFile(copy, c.rt(), c.standard).VXSAVE(); });
  }
  static std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

// A scenario of 11,388 bytes.
GameState scenario() {
  return test::sampleScenario(30, 5, 20);
}

TEST_F(FileFailures, ASaveThatDoesNotFitLeavesTheFileAsItWas) {
  for (SmallDisk::Kind kind : kFullDisks) {
    for (bool earlier : {true, false}) {
      SCOPED_TRACE(earlier ? "over a shorter file" : "as a new file");
      SmallDisk disk(dir_, kind);
      SCOPED_TRACE(kindName(disk));
      if (earlier) writeText("SCEN.DAT", "an older, shorter scenario file");
      disk.leaveRoom(earlier ? 0 : 4096);
      const std::set<std::string> before = names();
      EXPECT_EQ(save(scenario(), "SCEN"), 61);
      EXPECT_EQ(names(), before);
      if (earlier) {
        EXPECT_EQ(readText("SCEN.DAT"), "an older, shorter scenario file");
      }
    }
  }
}

TEST_F(FileFailures, ASaveFollowsTheUsersLinksAndRefusesWhatIsNoPlainFile) {
  const std::vector<uint8_t> saved = encodeScenario(scenario());
  fs::create_directory("saves");
  struct Case {
    const char* name;
    std::function<void()> make;
    int error;
    std::function<void()> check;
  } cases[] = {
      {"FIFO", [] { ASSERT_EQ(::mkfifo("SCEN.DAT", 0600), 0); }, 75,
       [] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status("SCEN.DAT"))); }},
      {"link to a device", [] { fs::create_symlink("/dev/null", "SCEN.DAT"); }, 75,
       [] { EXPECT_EQ(fs::read_symlink("SCEN.DAT"), "/dev/null"); }},
      {"directory", [] { fs::create_directory("SCEN.DAT"); }, 75,
       [] { EXPECT_TRUE(fs::is_empty("SCEN.DAT")); }},
      {"link to a longer file",
       [&] {
         writeFile("saves/real.dat", std::vector<uint8_t>(saved.size() + 5, 'T'));
         fs::permissions("saves/real.dat",
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                         fs::perm_options::replace);
         fs::create_symlink("saves/real.dat", "SCEN.DAT");
       },
       0,
       [&] {
         EXPECT_EQ(fs::read_symlink("SCEN.DAT"), "saves/real.dat");
         std::vector<uint8_t> expected = saved;
         expected.insert(expected.end(), 5, 'T');
         EXPECT_EQ(readFile("saves/real.dat"), expected);
         EXPECT_EQ(fs::status("saves/real.dat").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         EXPECT_EQ(names("saves"), std::set<std::string>{"real.dat"});
       }},
      {"link to a file not made yet", [] { fs::create_symlink("saves/new.dat", "SCEN.DAT"); }, 0,
       [&] {
         EXPECT_EQ(fs::read_symlink("SCEN.DAT"), "saves/new.dat");
         EXPECT_EQ(readFile("saves/new.dat"), saved);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // A reader holds a FIFO open, so that an open of it could not wait.
    int reader = fs::is_fifo(fs::symlink_status("SCEN.DAT"))
                     ? ::open("SCEN.DAT", O_RDONLY | O_NONBLOCK)
                     : -1;
    const std::set<std::string> before = names();
    EXPECT_EQ(save(scenario(), "SCEN"), c.error);
    EXPECT_EQ(names(), before);
    c.check();
    if (reader >= 0) {
      char byte;
      EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
      ::close(reader);
    }
    fs::remove("SCEN.DAT");
    for (const auto& e : fs::directory_iterator("saves")) fs::remove(e.path());
  }
}

TEST_F(FileFailures, MessageAndGuardFilesReportAFullDiskAndLeaveNothingOpen) {
  struct Case {
    const char* name;
    std::function<void(MessageFiles&)> run;
    std::set<std::string> left;  // the names in the folder afterwards
  } cases[] = {
      {"message", [](MessageFiles& m) { m.ADDMSG2(3, "A message"); }, {"3.TMP"}},
      {"guard", [](MessageFiles& m) { m.clearTemporaryFiles(); }, {"3.TMP"}},
  };
  // A whole page of earlier messages, so that a line more needs more room.
  const std::string earlier = std::string(4094, 'm') + "\r\n";
  for (SmallDisk::Kind kind : kFullDisks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SmallDisk disk(dir_, kind);
      SCOPED_TRACE(kindName(disk));
      writeText("3.TMP", earlier);
      disk.leaveRoom(0);
      Consoles con;
      MessageFiles m(con.rt());
      EXPECT_EQ(errorOf([&] { c.run(m); }), 61);
      EXPECT_EQ(con.rt().freeFileNumber(), 1);
      std::set<std::string> left = names();
      left.erase(".filler");
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(readText("3.TMP"), earlier);
    }
  }
}

}  // namespace
}  // namespace vx
