// A test runtime with the mouse shim and the standard routines on top of it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"

namespace vx {

class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(double startTimeOfDay = 12 * 3600.0)
      : t(startTimeOfDay), con(t.console()), mouse(con), standard(con, mouse) {}

  // The characters of row r from column c, n of them.
  std::string at(int r, int c, int n) const { return t.row(r).substr(c - 1, n); }
  // The code page 437 code of one cell.
  int code(int r, int c) const { return t.cell(r, c).ch; }

  vx::testing::TestRuntime t;
  rt::Console& con;
  MouseShim mouse;
  Standard standard;
};

inline const std::string kPrompt = "Press any key or click left mouse button to continue.";

}  // namespace vx
