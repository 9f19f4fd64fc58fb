// Shared set-up of the creator's tests: a scratch folder as the current
// folder (the chain file and the instruction document live there), a test
// runtime and a creator on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "creator/vxcreate.h"
#include "runtime/testing/test_runtime.h"
#include "tests/support/scratch_dir.h"

namespace vx::testing {

// Set-up and a galaxy of the given size, made without the screens before
// it: what the ship entry starts from.
inline void makeGalaxy(VxCreate& creator, int16_t quadsize, int16_t fleets, int16_t ships) {
  creator.setUp();
  creator.state().QUADSIZE = quadsize;
  creator.state().TOTFLEETNUM = fleets;
  creator.state().TOTSHIPNUM = ships;
  creator.galaxyCreation();
}

class CreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    t.setProgramPath((dir_ / "VXCREATE").string());
    scratch_.write("VX", "");  // the launcher only needs the file to be there
    t.console().seedRandom(1234);
    c = std::make_unique<VxCreate>(t.console());
  }

  // Runs a phase; a program end or a script that ran dry fails the test.
  template <class F>
  void phase(F&& f) {
    try {
      auto end = runProgram(f);
      ASSERT_FALSE(end.has_value()) << "the program ended";
    } catch (const ScriptExhausted&) {
      FAIL() << "the phase waited for more input than the script holds";
    }
  }

  void makeGalaxy(int16_t quadsize, int16_t fleets, int16_t ships) {
    vx::testing::makeGalaxy(*c, quadsize, fleets, ships);
  }

  // Keys of one typed reply and Enter.
  TestRuntime& reply(const std::string& text) { return t.type(text).enter(); }

  void replies(std::initializer_list<const char*> texts) {
    for (const char* text : texts) reply(text);
  }

  // The characters of row r from column c1 to c2.
  std::string cols(int r, int c1, int c2) const { return t.row(r).substr(c1 - 1, c2 - c1 + 1); }

  TestRuntime t;
  std::unique_ptr<VxCreate> c;
  ScratchDir scratch_;
  std::filesystem::path dir_;
};

}  // namespace vx::testing
