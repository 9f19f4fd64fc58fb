// Shared pieces of the scenario library's tests: a fresh temporary folder as
// the current directory, the console pieces on the test runtime, and a
// sample scenario with stars, fleets and ships.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"
#include "suite/game_state.h"

namespace vx::test {

namespace fs = std::filesystem;

// Makes a fresh folder the current directory for one test, and goes back
// and removes it afterwards.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string name = "vx-scen-XXXXXX";
    std::string base = (fs::temp_directory_path() / name).string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    dir_ = base;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  static void writeText(const std::string& name, const std::string& text) {
    writeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static std::string readText(const std::string& name) {
    std::vector<uint8_t> b = readFile(name);
    return {b.begin(), b.end()};
  }
  // The plain files of the current folder, sorted.
  static std::vector<std::string> files(const fs::path& dir = ".") {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;

 private:
  fs::path old_;
};

// The console routines on a scripted test runtime.
struct Consoles {
  testing::TestRuntime t;
  MouseShim mouse{t.console()};
  Standard standard{t.console(), mouse};
  rt::Console& rt() { return t.console(); }
};

// A scenario of N by N quadrants with F fleets and S ships, every stored
// value telling where it came from; index 0 of every array holds values
// too, which the scenario file never stores.
inline GameState sampleScenario(int16_t n, int16_t f, int16_t s) {
  GameState g;
  g.STARDATE = 2317;
  g.QUADSIZE = n;
  g.TOTFLEETNUM = f;
  g.TOTSHIPNUM = s;
  g.LOCATION.dim(n, n);
  g.FLEET.dim(f);
  g.SHIP.dim(s);
  g.STATUS.dim(s, 39);
  g.CONTROL.dim(s, 39);
  g.DAMGE.dim(s, 39);
  g.DISTANCE.dim(s, s);
  g.DIRECTION.dim(s, s);
  for (int i = 0; i <= s; ++i)
    for (int j = 0; j <= 39; ++j) {
      g.STATUS(i, j) = static_cast<int16_t>(i * 100 + j);
      g.CONTROL(i, j) = static_cast<int16_t>(-(i * 100 + j));
      g.DAMGE(i, j) = static_cast<int16_t>(i * 1000 + j * 7);
    }
  for (int i = 0; i <= s; ++i)
    for (int j = 0; j <= s; ++j) {
      g.DISTANCE(i, j) = static_cast<int16_t>(i * 37 + j);
      g.DIRECTION(i, j) = static_cast<int16_t>((i * 90 + j) % 361);
    }
  for (int i = 0; i <= f; ++i) {
    g.FLEET(i).FLEETNAME = "Fleet " + std::to_string(i);
    g.FLEET(i).SHIPCOUNT = static_cast<int16_t>(i + 1);
    g.FLEET(i).PLAYER = static_cast<int16_t>(i);
  }
  for (int i = 0; i <= s; ++i) {
    SHIPS& sh = g.SHIP(i);
    sh.FLEETNUM = static_cast<int16_t>(f > 0 ? 1 + i % f : 0);
    sh.PLAYER = static_cast<int16_t>(i % 3);
    sh.SIDENUM = static_cast<int16_t>(i % 10 + 1);
    sh.SHIPNAME = "Ship " + std::to_string(i);
    sh.CLASSNAME = "Patrol";
    sh.SYMBOL = "{+}";
    sh.POINTS = 100000 + i;
    sh.SECTX = 1.5f + static_cast<float>(i);
    sh.SECTY = 9.25f;
    sh.reserved64.fill(static_cast<uint8_t>(0xA0 + i));
    sh.ATTACHEDTO = static_cast<int16_t>(i / 2);
  }
  return g;
}

}  // namespace vx::test
