// Writing and then reading the chain file of the largest scenario: 250
// ships in a 70 by 70 galaxy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "frontend/chain.h"
#include "runtime/testing/test_runtime.h"

namespace {

vx::GameState largest() {
  vx::GameState s;
  s.QUADSIZE = 70;
  s.TOTSHIPNUM = 250;
  s.TOTFLEETNUM = 250;
  s.TOTPLAYERNUM = 2;
  s.C.dim(2, 10);
  s.Q.dim(10, 10);
  for (auto* a : {&s.CONTROL, &s.DAMGE, &s.STATUS}) a->dim(250, 39);
  s.DIRECTION.dim(250, 250);
  s.DISTANCE.dim(250, 250);
  s.LOCATION.dim(70, 70);
  for (int x = 1; x <= 70; ++x)
    for (int y = 1; y <= 70; ++y) s.LOCATION(x, y) = std::string("\xff\x2d", 2);
  s.MESSAGE.dim(250);
  s.PLAYERNAME.dim(2);
  s.FLEET.dim(250);
  s.SHIP.dim(250);
  for (int i = 1; i <= 250; ++i) {
    s.SHIP(i).SHIPNAME = "Ship";
    s.FLEET(i).FLEETNAME = "Fleet";
  }
  return s;
}

void BM_ChainWriteThenRead(benchmark::State& st) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "vx_chain_bench";
  fs::create_directories(dir);
  std::ofstream(dir / "VX") << "";  // the launcher only needs the file to be there
  fs::path old = fs::current_path();
  fs::current_path(dir);
  vx::GameState s = largest();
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
