// Writing and then reading the chain file of the largest scenario: 250
// ships in a 70 by 70 galaxy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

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

}  // namespace

BENCHMARK_MAIN();
