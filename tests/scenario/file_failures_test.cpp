// The library's writers on a disk that fills up and against names that are
// not plain files: VXSAVE leaves an existing file as it was unless it writes
// the whole new one, and the message and guard files report a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "scenario/messages.h"
#include "scenario/scenario_file.h"
#include "scenario_fixture.h"
#include "tests/support/close_failing_disk.h"
#include "tests/support/other_user.h"
#include "tests/support/small_disk.h"

namespace vx {
namespace {

using test::Consoles;
using testing::SmallDisk;
using testing::User;
namespace fs = std::filesystem;

// A disk can refuse bytes in two ways: the file system has no room left, or the file may not grow
// past a limit.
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

// Error 61 is the full disk. The new file gets room for 4096 bytes of the 11,388, so the save can
// begin and must then take away what it began.
TEST_F(FileFailures, ASaveThatDoesNotFitLeavesTheFileAsItWas) {
  for (SmallDisk::Kind kind : kFullDisks) {
    for (bool earlier : {true, false}) {
      SCOPED_TRACE(earlier ? "over a shorter file" : "as a new file");
      SmallDisk disk(dir_, kind);
      SCOPED_TRACE(kindName(disk));
      if (earlier) writeText("SCEN.DAT", "an older, shorter scenario file");
      disk.leaveRoom(earlier ? 0 : 4096);
      // Taken after leaveRoom, because the disk may put a filler file of its own into the folder.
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
  // The bytes a complete save must produce, encoded without going through a file.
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
         // Five bytes longer than the scenario, so the test can see that the save writes over the
         // front and does not cut the file: the five 'T' stay at the end.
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
         // The folder of the real file must not hold a leftover either, and the names of the
         // current folder can't show that.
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
    // The link itself is among these names, so the comparison also fails if the save removes it.
    const std::set<std::string> before = names();
    EXPECT_EQ(save(scenario(), "SCEN"), c.error);
    EXPECT_EQ(names(), before);
    c.check();
    if (reader >= 0) {
      char byte;
      // The read gives 0 at the end of the data and -1 when there is none yet; a byte written by
      // the save would give 1.
      EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
      ::close(reader);
    }
    // This removes the link and not its target, so the files in "saves" are cleared separately.
    fs::remove("SCEN.DAT");
    for (const auto& e : fs::directory_iterator("saves")) fs::remove(e.path());
  }
}

// What a save must keep of the file it writes over.
struct Kept {
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  ino_t inode;
  bool operator==(const Kept&) const = default;
  friend void PrintTo(const Kept& k, std::ostream* os) {
    *os << "owner " << k.owner << ", group " << k.group << ", mode " << std::oct << k.mode
        << std::dec << ", " << k.links << " links, inode " << k.inode;
  }
};
Kept keptOf(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  // The mask keeps the permission bits with set-id and sticky and drops the file type.
  return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink, st.st_ino};
}
// The owner is changed before the mode, since chown may clear the set-id bits. A failed ASSERT
// here leaves only this function; the test goes on.
void setOwner(const std::string& name, uid_t uid, gid_t gid, mode_t mode) {
  ASSERT_EQ(::chown(name.c_str(), uid, gid), 0) << name;
  ASSERT_EQ(::chmod(name.c_str(), mode), 0) << name;
}

// Two users of the machine who share a group.
constexpr uid_t kAlice = 2101, kBob = 2102;
constexpr gid_t kAliceOwn = 2101, kTeam = 2200;
// Each user has an id, a main group and the list of all groups. Alice is in the team besides her
// own group. Bob is only in the team, so he reaches her files through the group's or the others'
// permissions alone.
const User kAliceUser{kAlice, kAliceOwn, {kAliceOwn, kTeam}};
const User kBobUser{kBob, kTeam, {kTeam}};

TEST_F(FileFailures, ASaveWritesOverTheFileItselfWhoeverOwnsItAndWhereverItLies) {
  if (!testing::canSwitchUsers()) GTEST_SKIP() << "switching users needs root";
  // The other users must be able to pass through the test's folder to reach "d".
  ASSERT_EQ(::chmod(".", 0755), 0);
  const GameState g = scenario();
  const std::vector<uint8_t> saved = encodeScenario(g);
  // Longer than the new scenario, so its last bytes stay.
  const std::vector<uint8_t> old(saved.size() + 100, 'o');
  std::vector<uint8_t> expected = saved;
  expected.insert(expected.end(), 100, 'o');
  struct Case {
    const char* name;
    // Makes the folder "d" with SCEN.DAT in it.
    std::function<void()> make;
    std::optional<User> saver;  // root when none
  } cases[] = {
      {"the owner saves her file shared with her group",
       [&] {
         fs::create_directory("d");
         setOwner("d", kAlice, kAliceOwn, 0755);
         writeFile("d/SCEN.DAT", old);
         setOwner("d/SCEN.DAT", kAlice, kTeam, 0640);
       },
       kAliceUser},
      {"one of the group saves a file the group may write",
       [&] {
         fs::create_directory("d");
         setOwner("d", kAlice, kTeam, 0775);
         writeFile("d/SCEN.DAT", old);
         // The group's write permission is all Bob has here. If he saved by making a new file, it
         // would belong to him and the owner would differ.
         setOwner("d/SCEN.DAT", kAlice, kTeam, 0660);
       },
       kBobUser},
      {"root saves a user's file",
       [&] {
         fs::create_directory("d");
         writeFile("d/SCEN.DAT", old);
         setOwner("d/SCEN.DAT", kAlice, kTeam, 0640);
       },
       std::nullopt},
      {"a file with a second name",
       [&] {
         fs::create_directory("d");
         setOwner("d", kAlice, kAliceOwn, 0755);
         writeFile("d/SCEN.DAT", old);
         setOwner("d/SCEN.DAT", kAlice, kAliceOwn, 0644);
         // Both names must show the new content afterwards, which only writing into the same inode
         // can do.
         fs::create_hard_link("d/SCEN.DAT", "d/OTHER.DAT");
       },
       kAliceUser},
      {"a folder its owner may not write",
       [&] {
         fs::create_directory("d");
         writeFile("d/SCEN.DAT", old);
         setOwner("d/SCEN.DAT", kAlice, kAliceOwn, 0644);
         // With mode 0555 Alice can't create a name in the folder, so a save that needs a
         // temporary file beside the old one would fail.
         setOwner("d", kAlice, kAliceOwn, 0555);
       },
       kAliceUser},
      {"a sticky folder, the file another user's",
       [&] {
         fs::create_directory("d");
         // In a sticky folder Bob may write a file with mode 0666 but may not rename or delete it,
         // as neither it nor the folder is his.
         setOwner("d", 0, 0, 01777);
         writeFile("d/SCEN.DAT", old);
         setOwner("d/SCEN.DAT", kAlice, kAliceOwn, 0666);
       },
       kBobUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // Read back from the file and not taken from the row, so that the inode and link count are
    // included.
    const Kept before = keptOf("d/SCEN.DAT");
    const std::set<std::string> namesBefore = names("d");
    // Changes the folder only within runAs; the checks after it still use paths that begin with
    // "d/". Root's save goes through runAs for the same reason.
    auto inFolder = [&] {
      fs::current_path("d");
      return save(g, "SCEN");
    };
    const int error =
        c.saver ? testing::runAs(*c.saver, inFolder) : testing::runAs({0, 0, {0}}, inFolder);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(keptOf("d/SCEN.DAT"), before);
    EXPECT_EQ(readFile("d/SCEN.DAT"), expected);
    EXPECT_EQ(names("d"), namesBefore);
    if (fs::exists("d/OTHER.DAT")) {
      EXPECT_EQ(readFile("d/OTHER.DAT"), expected);
    }
    // Everyone the file was shared with still reads it.
    EXPECT_EQ(testing::runAs(kBobUser, [] { return ::access("d/SCEN.DAT", R_OK) == 0 ? 0 : 1; }),
              0);
    ASSERT_EQ(::chmod("d", 0755), 0);
    fs::remove_all("d");
  }
}

TEST_F(FileFailures, ASaveOverAFileNeedsRoomOnlyForWhatItAdds) {
  const GameState g = scenario();
  const std::vector<uint8_t> saved = encodeScenario(g);  // 11,388 bytes
  ASSERT_EQ(saved.size(), 11388u);
  struct Case {
    const char* name;
    size_t oldLength;
    // The room left: on the file system, beyond what the old file takes; with the
    // size limit, the largest file size allowed.
    size_t roomOnDisk, sizeLimit;
    int error;
  } cases[] = {
      {"a smaller scenario over a longer file, no room at all", 40960, 0, 40960, 0},
      {"room for just the growth", 4096, 8192, 11388, 0},
      {"less room than the growth", 4096, 4096, 11387, 61},
  };
  for (SmallDisk::Kind kind : kFullDisks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SmallDisk disk(dir_, kind);
      SCOPED_TRACE(kindName(disk));
      const std::vector<uint8_t> old(c.oldLength, 'o');
      writeFile("SCEN.DAT", old);
      ASSERT_EQ(::chmod("SCEN.DAT", 0640), 0);
      const Kept before = keptOf("SCEN.DAT");
      // The two kinds measure differently: added room for the file system, the whole length of the
      // file for the limit.
      disk.leaveRoom(kind == SmallDisk::Kind::FileSystem ? c.roomOnDisk : c.sizeLimit);
      const std::set<std::string> namesBefore = names();
      EXPECT_EQ(save(g, "SCEN"), c.error);
      EXPECT_EQ(keptOf("SCEN.DAT"), before);
      EXPECT_EQ(names(), namesBefore);
      // After a failure every old byte must still be there, although the first 4096 could have
      // been overwritten without more room. After a success the scenario covers the front and a
      // longer file keeps its tail.
      std::vector<uint8_t> expected = old;
      if (c.error == 0) {
        if (expected.size() < saved.size()) expected.resize(saved.size());
        std::copy(saved.begin(), saved.end(), expected.begin());
      }
      EXPECT_EQ(readFile("SCEN.DAT"), expected);
      fs::remove("SCEN.DAT");
    }
  }
}

// Everything under a folder, by path: what a file holds, as `label` names
// it, or "-> " and where a link points.
std::map<std::string, std::string> tree(const fs::path& top,
                                        const std::function<std::string(std::string)>& label) {
  // Folders get no entry of their own, and the walk does not enter folders through links.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(top)) {
    const std::string at = e.path().lexically_relative(top).string();
    // Asked first, because is_regular_file follows a link and would describe its target instead.
    if (e.is_symlink()) {
      out[at] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      out[at] = label(std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  return out;
}

TEST_F(FileFailures, ASaveThroughALinkWritesTheFileTheLinkNames) {
  const GameState g = scenario();
  const std::vector<uint8_t> savedBytes = encodeScenario(g);
  const std::string saved(savedBytes.begin(), savedBytes.end());
  // Files a link might be taken to name when it is followed wrongly.
  const std::string old = std::string(saved.size() + 3, 'o');
  // Needed for the absolute links, and taken while the test's own folder is still the current one.
  const std::string top = fs::current_path().string();
  // Turns contents into short words, so a failed comparison of trees shows which file was written
  // and not thousands of bytes.
  auto label = [&](const std::string& bytes) -> std::string {
    if (bytes == old) return "old";
    if (bytes == saved) return "the scenario";
    if (bytes == saved + old.substr(saved.size())) return "the scenario and the old tail";
    return std::to_string(bytes.size()) + " other bytes";
  };
  struct Case {
    const char* name;
    std::function<void()> make;  // makes the link SCEN.DAT in run/
    const char* written;         // the file that gets the scenario
  } cases[] = {
      {"a relative link to a file beside it",
       [] { fs::create_symlink("REAL.DAT", "run/SCEN.DAT"); }, "run/REAL.DAT"},
      {"a relative link into a subfolder",
       [] { fs::create_symlink("saves/REAL.DAT", "run/SCEN.DAT"); }, "run/saves/REAL.DAT"},
      {"a relative link to a relative link",
       [] {
         fs::create_symlink("saves/HOP.DAT", "run/SCEN.DAT");
         fs::create_symlink("REAL.DAT", "run/saves/HOP.DAT");
       },
       "run/saves/REAL.DAT"},
      {"an absolute link", [&] { fs::create_symlink(top + "/store/REAL.DAT", "run/SCEN.DAT"); },
       "store/REAL.DAT"},
      {"a relative link to an absolute link",
       [&] {
         fs::create_symlink("saves/HOP.DAT", "run/SCEN.DAT");
         fs::create_symlink(top + "/store/REAL.DAT", "run/saves/HOP.DAT");
       },
       "store/REAL.DAT"},
      {"a dangling link",
       [] {
         fs::create_symlink("saves/HOP.DAT", "run/SCEN.DAT");
         fs::create_symlink("NEW.DAT", "run/saves/HOP.DAT");
       },
       "run/saves/NEW.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : {"run", "run/saves", "store"}) fs::create_directories(folder);
    for (const char* file : {"run/REAL.DAT", "run/saves/REAL.DAT", "store/REAL.DAT"})
      writeText(file, old);
    c.make();
    // Recorded after the links are made, so they must come through unchanged too. Only the one
    // entry set next may differ.
    std::map<std::string, std::string> expected = tree(".", label);
    // A file that was there keeps its last three bytes, being that much longer; the dangling
    // link's target is new and holds the scenario alone.
    expected[c.written] =
        expected.count(c.written) ? "the scenario and the old tail" : "the scenario";
    fs::current_path("run");
    EXPECT_EQ(save(g, "SCEN"), 0);
    fs::current_path("..");
    EXPECT_EQ(tree(".", label), expected);
    for (const char* folder : {"run", "store"}) fs::remove_all(folder);
  }
}

// Here the bytes are accepted and only the close reports the failure, so a save that ignores the
// result of close would claim success. It must give 61 as for a full disk, restore the old file,
// and leave no new one.
TEST_F(FileFailures, ASaveThatFailsAtTheCloseIsReportedAndLeavesTheFileAsItWas) {
  testing::CloseFailingDisk disk(dir_);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string old = "an older, shorter scenario file";
  writeText("OLD.DAT", old);
  ASSERT_EQ(readText("OLD.DAT"), old);
  // Switched on only after the old file is written and read back, so the preparation itself does
  // not fail.
  disk.failCloses();
  for (const char* name : {"OLD", "NEW"}) {
    SCOPED_TRACE(name);
    const std::set<std::string> before = names();
    EXPECT_EQ(save(scenario(), name), 61);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(readText("OLD.DAT"), old);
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
      // File number 1 is free again only if the failed writer closed its file; an open one would
      // make the next free number 2.
      EXPECT_EQ(con.rt().freeFileNumber(), 1);
      std::set<std::string> left = names();
      // The file that fills the disk belongs to the test. Erasing a name that is not in the set
      // does nothing, so this suits both kinds of disk.
      left.erase(".filler");
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(readText("3.TMP"), earlier);
    }
  }
}

}  // namespace
}  // namespace vx
