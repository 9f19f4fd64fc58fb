// Shared set-up of the creator's tests: a scratch directory as the current
// directory (the chain file and the instruction document live there), a
// test runtime and a creator on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "creator/vxcreate.h"
#include "runtime/testing/test_runtime.h"

namespace vx::testing {

class CreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vxcreate_") + info->test_suite_name() + "_" + info->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
    t.setProgramPath((dir_ / "VXCREATE").string());
    std::ofstream(dir_ / "VX") << "";  // the launcher only needs the file to be there
    t.console().seedRandom(1234);
    c = std::make_unique<VxCreate>(t.console());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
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

  // Set-up and a galaxy of the given size, made without the screens before
  // it: what the ship entry starts from.
  void makeGalaxy(int16_t quadsize, int16_t fleets, int16_t ships) {
    c->setUp();
    c->state().QUADSIZE = quadsize;
    c->state().TOTFLEETNUM = fleets;
    c->state().TOTSHIPNUM = ships;
    c->galaxyCreation();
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
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

}  // namespace vx::testing
