// The console's files on a disk that fills up, and against names that are not
// plain files: every failure is raised, nothing waits, and no descriptor
// would reach a program started in the runtime's place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/printer/file_printer.h"
#include "runtime/testing/test_runtime.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace vx::rt {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::SmallDisk;
using testing::TestRuntime;

// The number of the runtime error the code raises; 0 when it raises none.
int errorOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Both ways a disk runs full: no space left (where the test may mount a
// file system) and a file grown to the size limit.
const SmallDisk::Kind kFullDisks[] = {SmallDisk::Kind::FileSystem, SmallDisk::Kind::FileSizeLimit};

TEST(FileWrites, EveryFailureIsDiskFullUpToTheClose) {
  struct Case {
    const char* name;
    std::function<void(Console&)> write;
  } cases[] = {
      // 68 bytes wait in the buffer, so only the close can find the disk full.
      {"small binary write",
       [](Console& c) {
         c.openFile("SMALL.BIN", 1, FileMode::Binary);
         c.writeBytes(1, std::vector<uint8_t>(68, 0));
         c.closeFile(1);
       }},
      {"text line appended",
       [](Console& c) {
         c.openFile("NOTES.TXT", 1, FileMode::Append);
         c.writeTextLine(1, "one line");
         c.closeFile(1);
       }},
      {"block larger than the buffer",
       [](Console& c) {
         c.openFile("LARGE.BIN", 1, FileMode::Output);
         c.writeBytes(1, std::vector<uint8_t>(300000, 7));
         c.closeFile(1);
       }},
  };
  for (SmallDisk::Kind kind : kFullDisks) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      ScratchDir dir;
      SmallDisk disk(dir.path(), kind);
      SCOPED_TRACE(disk.kind() == SmallDisk::Kind::FileSystem ? "file system" : "size limit");
      disk.leaveRoom(0);
      TestRuntime t;
      Console& c = t.console();
      EXPECT_EQ(errorOf([&] { k.write(c); }), 61);
      // A file whose write failed closes without a second error.
      EXPECT_EQ(errorOf([&] { c.closeFile(1); }), 0);
      EXPECT_EQ(c.freeFileNumber(), 1);
    }
  }
}

TEST(Files, OnlyPlainFilesAreOpenedAndNothingWaits) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  // A reader holds the FIFO open, so that no open of it could wait.
  int reader = ::open("PIPE", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  fs::create_symlink("/dev/null", "DEVICE");
  TestRuntime t;
  Console& c = t.console();
  for (const char* name : {"PIPE", "DEVICE"}) {
    for (FileMode mode : {FileMode::Binary, FileMode::Input, FileMode::Append, FileMode::Output}) {
      SCOPED_TRACE(std::string(name) + " in mode " + std::to_string(static_cast<int>(mode)));
      EXPECT_EQ(errorOf([&] { c.openFile(name, 1, mode); }), 75);
      c.closeAllFiles();
    }
  }
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
  ::close(reader);
}

TEST(Files, ReadsAndWritesOfABinaryFileShareOnePosition) {
  ScratchDir dir;
  std::string big(100000, 'b');
  dir.write("DATA.BIN", "0123456789" + big);
  TestRuntime t;
  Console& c = t.console();
  c.openFile("DATA.BIN", 1, FileMode::Binary);
  EXPECT_EQ(c.readBytes(1, 4), (std::vector<uint8_t>{'0', '1', '2', '3'}));
  c.writeBytes(1, {'x', 'y'});
  EXPECT_EQ(c.readBytes(1, 2), (std::vector<uint8_t>{'6', '7'}));
  c.writeBytes(1, {'z'});
  std::vector<uint8_t> rest = c.readBytes(1, big.size() + 3);
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "9" + big + std::string(2, '\0'));
  c.writeBytes(1, {'!'});  // at the end: the file grows
  EXPECT_EQ(c.fileLength(1), static_cast<int64_t>(10 + big.size() + 1));
  c.closeFile(1);
  EXPECT_EQ(dir.read("DATA.BIN"), "0123xy67z9" + big + "!");
}

// The descriptors of the process that would stay open in a program it
// starts.
std::set<int> inheritable() {
  std::set<int> fds;
  for (int fd = 3; fd < 1024; ++fd) {
    int flags = ::fcntl(fd, F_GETFD);
    if (flags != -1 && !(flags & FD_CLOEXEC)) fds.insert(fd);
  }
  return fds;
}

TEST(Files, NoFileReachesAProgramStartedInThePlaceOfThisOne) {
  ScratchDir dir;
  dir.write("IN.TXT", "line\r\n");
  const std::set<int> before = inheritable();
  TestRuntime t;
  Console& c = t.console();
  c.openFile("IN.TXT", 1, FileMode::Input);
  c.openFile("DATA.BIN", 2, FileMode::Binary);
  c.openFile("LOG.TXT", 3, FileMode::Append);
  c.openFile("OUT.TXT", 4, FileMode::Output);
  FilePrinter printer("PRINTED.TXT");
  ASSERT_TRUE(printer.printLine("printed"));
  EXPECT_EQ(inheritable(), before);
  c.closeAllFiles();
  EXPECT_TRUE(printer.finish());
}

TEST(FilePrinter, AFullDiskIsTheDiskFullError) {
  for (SmallDisk::Kind kind : kFullDisks) {
    ScratchDir dir;
    SmallDisk disk(dir.path(), kind);
    SCOPED_TRACE(disk.kind() == SmallDisk::Kind::FileSystem ? "file system" : "size limit");
    disk.leaveRoom(0);
    FilePrinter printer("PRINTED.TXT");
    EXPECT_EQ(errorOf([&] { printer.printLine("a line that does not fit"); }), 61);
    EXPECT_FALSE(printer.finish());
  }
}

}  // namespace
}  // namespace vx::rt
