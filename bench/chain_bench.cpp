// Writing and then reading the chain file of the largest scenario: 250
// ships in a 70 by 70 galaxy.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/chain.h"
#include "runtime/testing/test_runtime.h"
#include "tests/frontend/largest_state.h"

namespace {

void BM_ChainWriteThenRead(benchmark::State& st) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "vx_chain_bench";
  fs::create_directories(dir);
  std::ofstream(dir / "VX") << "";  // the launcher only needs the file to be there
  fs::path old = fs::current_path();
  fs::current_path(dir);
  vx::GameState s = vx::test::largestState();
  for (auto _ : st) {
    vx::testing::TestRuntime t;
    t.setProgramPath((dir / "KALDRON").string());
    auto end = vx::testing::runProgram([&] {
      vx::PeChain w(t.console(), s);
      w.PETARGET = "VX";
      w.write();
    });
    benchmark::DoNotOptimize(end);
    vx::GameState back;
    vx::PeChain(t.console(), back).read();
    benchmark::DoNotOptimize(back);
  }
  fs::current_path(old);
  fs::remove_all(dir);
}
BENCHMARK(BM_ChainWriteThenRead)->Unit(benchmark::kMillisecond);

// ---- Writing the largest legal chain file, beside cp ----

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

// A folder on the disk to write in, with the game's program file in it.
struct WriteFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vx_chain_write_bench";
  std::filesystem::path old = std::filesystem::current_path();
  WriteFolder() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "VX") << "";
    std::filesystem::current_path(dir);
  }
  ~WriteFolder() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

// The hand-over of a state: the chain file written and the game started.
void handOver(vx::GameState& s, const std::filesystem::path& dir) {
  vx::testing::TestRuntime t;
  t.setProgramPath((dir / "KALDRON").string());
  auto end = vx::testing::runProgram([&] {
    vx::PeChain w(t.console(), s);
    w.PETARGET = "VX";
    w.write();
  });
  benchmark::DoNotOptimize(end);
}

void BM_WriteLargestChain(benchmark::State& st) {
  WriteFolder f;
  vx::GameState& s = largestLegalState();
  long extraKiB = 0;
  for (auto _ : st) {
    // As at a hand-over after the chain reader, and as for cp below: no
    // earlier file under the name.
    st.PauseTiming();
    std::filesystem::remove("VXCHAIN.TMP");
    st.ResumeTiming();
    vx::testing::TestRuntime t;
    t.setProgramPath((f.dir / "KALDRON").string());
    const long before = statusKiB("VmRSS");
    resetPeakMemory();
    auto end = vx::testing::runProgram([&] {
      vx::PeChain w(t.console(), s);
      w.PETARGET = "VX";
      w.write();
    });
    benchmark::DoNotOptimize(end);
    extraKiB = std::max(extraKiB, statusKiB("VmHWM") - before);
  }
  st.counters["file_MB"] = static_cast<double>(std::filesystem::file_size("VXCHAIN.TMP")) / 1e6;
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
    std::filesystem::remove("COPY.TMP");
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CpLargestChain)->Unit(benchmark::kMillisecond)->Iterations(10);

// The 60-byte chain file that declares 512 MiB of DIRECTION (zero-filled,
// as the file ends after the bounds), read and handed over: the memory the
// hand-over takes beyond the decoded state.
void BM_HandOverNearLimitChain(benchmark::State& st) {
  WriteFolder f;
  std::vector<uint8_t> file(44, 0);  // the scalars and M1
  for (int absent = 0; absent < 3; ++absent) file.insert(file.end(), {0, 0});
  // DIRECTION present with the bounds 16383 and 16383: 16384 * 16384 * 2 bytes.
  file.insert(file.end(), {0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0xFF, 0x3F, 0, 0});
  vx::GameState s;
  if (file.size() != 60 || !vx::decodeChain(file, s)) {
    st.SkipWithError("the near-limit file is not read");
    return;
  }
  long extraKiB = 0;
  for (auto _ : st) {
    vx::testing::TestRuntime t;
    t.setProgramPath((f.dir / "KALDRON").string());
    const long before = statusKiB("VmRSS");
    resetPeakMemory();
    auto end = vx::testing::runProgram([&] {
      vx::PeChain w(t.console(), s);
      w.PETARGET = "VX";
      w.write();
    });
    benchmark::DoNotOptimize(end);
    extraKiB = std::max(extraKiB, statusKiB("VmHWM") - before);
  }
  st.counters["state_MiB"] = 16384.0 * 16384 * 2 / (1 << 20);
  st.counters["peak_beyond_state_MiB"] = static_cast<double>(extraKiB) / 1024;
}
BENCHMARK(BM_HandOverNearLimitChain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
