// Peak memory while a chain file near the memory limit is read: a file of
// texts of one length in LOCATION, as many as the limit takes, read by the
// chain reader in a child process of its own (so that its peak is its own)
// under the real limit of 512 MiB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/bytes.h"
#include "runtime/testing/test_runtime.h"
#include "suite/chain.h"
#include "tests/support/child_memory.h"
#include "tests/support/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kLimit = uint64_t{512} << 20;
// The chain file is read through a window of 1 MiB.
constexpr uint64_t kReadWindow = uint64_t{1} << 20;
// Pages of the program itself that a read touches for the first time (its
// code, its stack): not the state's, but in the process's resident memory
// all the same.
constexpr uint64_t kProgramPages = uint64_t{1} << 20;

// The bytes of a chain file whose only block is LOCATION with bounds 0 and
// n - 1 and every text `length` bytes of 'x', with the flags of the blocks
// after it left out (they read as absent).
class TextsFile {
 public:
  TextsFile(const fs::path& file, uint32_t length) : file_(file), length_(length) {
    element_.i32(static_cast<int32_t>(length));
    element_.raw(std::string(length, 'x'));
  }

  void write(uint64_t n) {
    std::ofstream f(file_, std::ios::binary);
    rt::ByteWriter head;
    for (int i = 0; i < 9 + 13 + 7; ++i) head.i16(0);  // scalars, M1, C to STATUS absent
    head.i16(-1);
    head.i32(0);
    head.i32(static_cast<int32_t>(n - 1));
    put(f, head.bytes().data(), head.bytes().size());
    // Many elements a write, so that hundreds of MiB are quickly written.
    std::string run;
    const uint64_t perRun = (uint64_t{1} << 20) / element_.bytes().size() + 1;
    for (uint64_t k = 0; k < perRun; ++k)
      run.append(element_.bytes().begin(), element_.bytes().end());
    for (uint64_t done = 0; done < n; done += perRun)
      put(f, run.data(), std::min(perRun, n - done) * element_.bytes().size());
    n_ = n;
  }
  // One text more: the second bound raised and a text appended.
  void addOne() {
    std::fstream f(file_, std::ios::binary | std::ios::in | std::ios::out);
    rt::ByteWriter bound;
    bound.i32(static_cast<int32_t>(n_));
    f.seekp(44 + 7 * 2 + 2 + 4);
    put(f, bound.bytes().data(), 4);
    f.seekp(0, std::ios::end);
    put(f, element_.bytes().data(), element_.bytes().size());
    ++n_;
  }
  uint64_t size() const { return fs::file_size(file_); }

 private:
  static void put(std::ostream& f, const void* p, size_t n) {
    f.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
  }

  fs::path file_;
  uint32_t length_;
  rt::ByteWriter element_;
  uint64_t n_ = 0;
};

// Reads the file in a child process, through a link under the chain file's
// name (the reader deletes what it read): whether all `n` texts came.
std::optional<testing::ChildRun> readTexts(const fs::path& file, uint64_t n, uint32_t length) {
  fs::create_hard_link(file, kChainFile);
  testing::TestRuntime t;
  auto run = testing::runInChild([&] {
    GameState s;
    PeChain(t.console(), s).read();
    return s.LOCATION.dimensioned() && s.LOCATION.ubound2() == static_cast<int32_t>(n - 1) &&
           s.LOCATION(0, static_cast<int32_t>(n - 1)) == std::string(length, 'x') &&
           !fs::exists(kChainFile);
  });
  std::error_code ec;
  fs::remove(kChainFile, ec);
  return run;
}

// For each length: the most texts the memory rule lets a file hold are read
// within the bound, and one text more is refused.
TEST(ChainPeakMemory, ReadingAFileNearTheLimitStaysWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator rounds its blocks otherwise";
#endif
  // A text's memory: its 32-byte object and, beyond 15 bytes, its block of
  // length + 1 bytes, plus 8, rounded up to 16.
  struct Row {
    const char* name;
    uint32_t length;
    uint64_t perText;
  } rows[] = {
      {"empty", 0, 32},
      {"15 bytes, held in place", 15, 32},
      {"16 bytes, a block of 32", 16, 32 + 32},
      {"24 bytes, a block of 48", 24, 32 + 48},
      {"100 bytes, a block of 112", 100, 32 + 112},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::ScratchDir dir;
    const uint64_t n = kLimit / row.perText;
    TextsFile file("TEXTS", row.length);
    file.write(n);
    auto run = readTexts("TEXTS", n, row.length);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->result) << "the file was not read whole";
    // Within the limit plus the window the file is read through.
    EXPECT_LE(run->peakGrowth, kLimit + kReadWindow + kProgramPages)
        << "peak " << (run->peakGrowth >> 10) << " KiB, file " << (file.size() >> 20) << " MiB";

    file.addOne();
    auto over = readTexts("TEXTS", n + 1, row.length);
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->result) << "one text more was read";
  }
}

// A 60-byte file that declares DIRECTION with bounds 16383 by 16383, 512
// MiB of integers, and ends there: the array reads as zeros, and neither
// the reading nor the zeros take memory.
TEST(ChainPeakMemory, AnArrayDeclaredPastTheEndTakesNoMemoryUntilWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator touches what it gives";
#endif
  testing::ScratchDir dir;
  rt::ByteWriter w;
  for (int i = 0; i < 9 + 13 + 3; ++i) w.i16(0);  // scalars, M1, C to DAMGE absent
  w.i16(-1);
  w.i32(16383);
  w.i32(16383);
  ASSERT_EQ(w.bytes().size(), 60u);
  dir.write(kChainFile, std::string(w.bytes().begin(), w.bytes().end()));
  testing::TestRuntime t;
  auto run = testing::runInChild([&] {
    GameState s;
    PeChain(t.console(), s).read();
    return s.DIRECTION.dimensioned() && s.DIRECTION.ubound1() == 16383 &&
           s.DIRECTION.ubound2() == 16383 && s.DIRECTION(0, 0) == 0 &&
           s.DIRECTION(16383, 16383) == 0 && s.DIRECTION(8191, 77) == 0;
  });
  ASSERT_TRUE(run);
  EXPECT_TRUE(run->result);
  EXPECT_LE(run->peakGrowth, kReadWindow + kProgramPages);
}

}  // namespace
}  // namespace vx
