// Writing and then reading the chain file of the largest scenario: 250
// ships in a 70 by 70 galaxy. Reading the largest legal chain file (every
// LOCATION text 32,767 bytes long, about 161 MB) beside `cat > /dev/null`
// of the same file, and a 60-byte file that declares 512 MiB of zero-filled
// DIRECTION: each read in a fresh process, with its peak memory.
// Writing the largest legal chain file beside `cp`, and the hand-over of the
// 60-byte one with its memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/testing/test_runtime.h"
#include "suite/chain.h"
#include "tests/support/child_memory.h"
#include "tests/support/largest_state.h"
#include "tests/support/pty_session.h"
#include "tests/support/tmux_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder on the disk to write in, with the game's program file in it.
struct WriteFolder {
  fs::path dir = fs::temp_directory_path() / "vx_chain_write_bench";
  fs::path old = fs::current_path();
  WriteFolder() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "VX") << "";
    fs::current_path(dir);
  }
  ~WriteFolder() {
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

// The hand-over of a state: the chain file written and the game started.
void handOver(vx::GameState& s, const fs::path& dir) {
  vx::testing::TestRuntime t;
  t.setProgramPath((dir / "KALDRON").string());
  auto end = vx::testing::runProgram([&] {
    vx::PeChain w(t.console(), s);
    w.PETARGET = "VX";
    w.write();
  });
  benchmark::DoNotOptimize(end);
}

void BM_ChainWriteThenRead(benchmark::State& st) {
  WriteFolder f;
  vx::GameState s = vx::test::largestState();
  for (auto _ : st) {
    handOver(s, f.dir);
    vx::testing::TestRuntime t;
    vx::GameState back;
    vx::PeChain(t.console(), back).read();
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_ChainWriteThenRead)->Unit(benchmark::kMillisecond);

// ---- reading ----

// The largest legal state: the creator's largest with every LOCATION text
// 32,767 bytes long (a chain file of about 161 MB).
vx::GameState& largestLegalState() {
  static vx::GameState s = [] {
    vx::GameState g = vx::test::largestState();
    for (int x = 1; x <= 70; ++x)
      for (int y = 1; y <= 70; ++y) g.LOCATION(x, y) = std::string(32767, static_cast<char>(x + y));
    return g;
  }();
  return s;
}

// The 60-byte chain file that declares DIRECTION with bounds 16383 by 16383
// (2 bytes an element: the 512 MiB limit exactly) and ends right after them,
// so that the whole array is zero-filled.
std::vector<uint8_t> nearLimitChainFile() {
  vx::rt::ByteWriter w;
  for (int i = 0; i < 9 + 13 + 3; ++i) w.i16(0);  // scalars, M1, C to DAMGE absent
  w.i16(-1);
  w.i32(16383);
  w.i32(16383);
  return w.bytes();
}

// The files the read benchmarks take, made once in a folder of their own and
// removed at the end of the run: the largest legal chain file, and the
// 60-byte one that declares DIRECTION with bounds 16383 by 16383 (2 bytes
// an element: the 512 MiB limit exactly) and ends right after them.
struct ReadFiles {
  fs::path dir = fs::temp_directory_path() / ("vx_chain_read_bench." + std::to_string(::getpid()));
  fs::path largest = dir / "LARGEST.TMP";
  fs::path declaring = dir / "DECLARES.TMP";

  ReadFiles() {
    fs::create_directories(dir);
    const std::vector<uint8_t> bytes = vx::encodeChain(largestLegalState());
    std::ofstream(largest, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::vector<uint8_t> near = nearLimitChainFile();
    std::ofstream(declaring, std::ios::binary)
        .write(reinterpret_cast<const char*>(near.data()),
               static_cast<std::streamsize>(near.size()));
  }
  ~ReadFiles() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static const ReadFiles& get() {
    static const ReadFiles files;
    return files;
  }
};

// Reads a copy of `file` (a hard link, so that the page cache holds it
// already) as VXCHAIN.TMP, once in a fresh process per iteration.
void readInChild(benchmark::State& st, const fs::path& file) {
  const ReadFiles& files = ReadFiles::get();
  const fs::path chain = files.dir / vx::kChainFile;
  const fs::path old = fs::current_path();
  fs::current_path(files.dir);
  double peak = 0;
  for (auto _ : st) {
    fs::create_hard_link(file, chain);
    vx::testing::TestRuntime t;
    auto run = vx::testing::runInChild([&] {
      // Left to the process's end: only the read is timed.
      auto* s = new vx::GameState;
      vx::PeChain(t.console(), *s).read();
      return s->LOCATION.dimensioned() || s->DIRECTION.dimensioned();
    });
    if (!run || !run->result || fs::exists(chain)) {
      st.SkipWithError("the file was not read");
      break;
    }
    st.SetIterationTime(run->seconds);
    peak = std::max(peak, static_cast<double>(run->peakGrowth));
  }
  st.counters["peak_MB"] = peak / 1e6;
  st.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
  fs::current_path(old);
}

// `cat FILE > /dev/null`, from its start to its end.
void catToDevNull(benchmark::State& st, const fs::path& file) {
  for (auto _ : st) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) == 0 &&
                     ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!ran) {
      st.SkipWithError("cat failed");
      break;
    }
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

void BM_CatLargestChainFile(benchmark::State& st) {
  catToDevNull(st, ReadFiles::get().largest);
}
void BM_ReadLargestChainFile(benchmark::State& st) {
  readInChild(st, ReadFiles::get().largest);
}
void BM_ReadChainDeclaring512MiB(benchmark::State& st) {
  readInChild(st, ReadFiles::get().declaring);
}
// What the largest state's memory costs by itself: the same 4,900 texts of
// 32,767 bytes made from a buffer, with no file, in a fresh process. The
// pages of the decoded state are new to the process, and each costs a fault
// on first touch; cat's buffer is reused and costs none.
void BM_MakeLargestStateWithoutAFile(benchmark::State& st) {
  const std::string source(32767, 'x');
  for (auto _ : st) {
    auto run = vx::testing::runInChild([&] {
      auto* location = new vx::Array2<std::string>;
      location->dim(70, 70);
      for (int x = 1; x <= 70; ++x)
        for (int y = 1; y <= 70; ++y) (*location)(x, y) = std::string(source.data(), source.size());
      return true;
    });
    if (!run) {
      st.SkipWithError("no child");
      break;
    }
    st.SetIterationTime(run->seconds);
    st.counters["peak_MB"] = static_cast<double>(run->peakGrowth) / 1e6;
  }
}

BENCHMARK(BM_CatLargestChainFile)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestChainFile)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeLargestStateWithoutAFile)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChainDeclaring512MiB)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The front end started with " /CHAIN" on the 60-byte file: from its start
// to its first frame on a pseudo terminal, beside the same start without a
// chain file.
void firstFrame(benchmark::State& st, bool withChain) {
  for (auto _ : st) {
    vx::e2e::TmuxSession files;  // only its folder
    files.addProgram("KALDRON");
    if (withChain) fs::copy_file(ReadFiles::get().declaring, files.folder() + "/VXCHAIN.TMP");
    vx::e2e::PtySession p;
    p.start(files.folder() + "/KALDRON", {"/CHAIN"}, files.folder());
    const bool drawn = p.waitUntil([&] {
      for (int r = 1; r <= 25; ++r)
        if (!p.row(r).empty()) return true;
      return false;
    });
    const auto t = std::chrono::steady_clock::now();
    if (!drawn) st.SkipWithError("nothing drawn");
    st.SetIterationTime(std::chrono::duration<double>(t - p.startedAt()).count());
    p.send("\x1b[21~");  // F10
    p.waitForExit(2);
  }
}
void BM_FirstFrameKaldronChainDeclaring512MiB(benchmark::State& st) {
  firstFrame(st, true);
}
void BM_FirstFrameKaldronNoChainFile(benchmark::State& st) {
  firstFrame(st, false);
}
BENCHMARK(BM_FirstFrameKaldronChainDeclaring512MiB)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameKaldronNoChainFile)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Writing the largest legal chain file, beside cp ----

// A figure of /proc/self/status, in KiB.
long statusKiB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Peak memory from here on starts at what the process holds now.
void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The hand-over of a state, and how far the process's memory rose above what
// it held before (KiB).
long handOverMemoryKiB(vx::GameState& s, const fs::path& dir) {
  const long before = statusKiB("VmRSS");
  resetPeakMemory();
  handOver(s, dir);
  return statusKiB("VmHWM") - before;
}

void BM_WriteLargestChain(benchmark::State& st) {
  WriteFolder f;
  vx::GameState& s = largestLegalState();
  long extraKiB = 0;
  for (auto _ : st) {
    // As at a hand-over after the chain reader, and as for cp below: no
    // earlier file under the name.
    st.PauseTiming();
    fs::remove("VXCHAIN.TMP");
    st.ResumeTiming();
    extraKiB = std::max(extraKiB, handOverMemoryKiB(s, f.dir));
  }
  st.counters["file_MB"] = static_cast<double>(fs::file_size("VXCHAIN.TMP")) / 1e6;
  st.counters["peak_beyond_state_MiB"] = static_cast<double>(extraKiB) / 1024;
}
BENCHMARK(BM_WriteLargestChain)->Unit(benchmark::kMillisecond)->Iterations(10);

// cp of the same file, as the shell starts it.
void BM_CpLargestChain(benchmark::State& st) {
  WriteFolder f;
  handOver(largestLegalState(), f.dir);
  for (auto _ : st) {
    const char* argv[] = {"cp", "VXCHAIN.TMP", "COPY.TMP", nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      st.SkipWithError("cp cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    st.PauseTiming();
    fs::remove("COPY.TMP");
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CpLargestChain)->Unit(benchmark::kMillisecond)->Iterations(10);

// The 60-byte chain file that declares 512 MiB of DIRECTION (zero-filled,
// as the file ends after the bounds), read and handed over: the memory the
// hand-over takes beyond the decoded state.
void BM_HandOverNearLimitChain(benchmark::State& st) {
  WriteFolder f;
  const std::vector<uint8_t> file = nearLimitChainFile();
  vx::GameState s;
  if (file.size() != 60 || !vx::decodeChain(file, s)) {
    st.SkipWithError("the near-limit file is not read");
    return;
  }
  long extraKiB = 0;
  for (auto _ : st) {
    extraKiB = std::max(extraKiB, handOverMemoryKiB(s, f.dir));
  }
  st.counters["state_MiB"] = 16384.0 * 16384 * 2 / (1 << 20);
  st.counters["peak_beyond_state_MiB"] = static_cast<double>(extraKiB) / 1024;
}
BENCHMARK(BM_HandOverNearLimitChain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
