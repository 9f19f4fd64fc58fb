// The test runtime: a console on scripted keys and mouse events, a virtual
// clock that moves only when the program waits, and recordings of tones,
// printer lines and program starts. No test using it sleeps.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/console.h"

namespace vx::testing {

// Thrown when the program waits for input that the script no longer holds,
// so that a test never hangs.
struct ScriptExhausted {};

struct RecordedTone {
  float hz;
  double seconds;
  double start;  // virtual seconds since the runtime was made
};

struct StartedProgram {
  std::string path;
  std::vector<std::string> args;
};

class TestRuntime {
 public:
  // The virtual clock starts at the given time of day (seconds since midnight).
  explicit TestRuntime(double startTimeOfDay = 12 * 3600.0);
  ~TestRuntime();

  rt::Console& console() { return *console_; }

  // ---- The input script, taken in order ----
  TestRuntime& key(const std::string& keyText);
  TestRuntime& type(const std::string& chars);  // one key per character
  TestRuntime& extended(int scanCode);
  TestRuntime& enter() { return key("\r"); }
  TestRuntime& esc() { return key("\x1b"); }
  TestRuntime& f10() { return extended(rt::scan::kF10); }
  TestRuntime& mouse(int col, int row, int buttons);
  // The inputs scripted after this arrive only once the program has spent
  // the given virtual seconds waiting from the moment this step is reached.
  TestRuntime& after(double seconds);
  bool scriptDone() const;
  // How long the program may wait with nothing left in the script before
  // ScriptExhausted is thrown (virtual seconds).
  void setIdleLimit(double seconds);

  // ---- The process ----
  void setCommandLine(const std::string& text);
  void setProgramPath(const std::string& path);
  const std::optional<StartedProgram>& started() const;
  // Whether the printer takes lines, and whether a print job that took its
  // lines then prints (finishes without failing).
  void setPrinterWorks(bool works);
  void setPrinterJobsPrint(bool print);

  // ---- What happened ----
  double elapsed() const;  // virtual seconds since the runtime was made
  const std::vector<RecordedTone>& tones() const;
  const std::vector<std::string>& printerLines() const;
  int printerJobsFinished() const;  // how often a print job was ended
  std::string row(int r) const;     // the 80 characters of a screen row
  std::string text() const;         // all 25 rows, trailing blanks cut, joined by '\n'
  const rt::Cell& cell(int r, int c) const { return console_->screen().at(r, c); }
  int presents() const;  // how often the screen was sent to the terminal
  // How often the program waited for input for some time: each such wait
  // ends in a wake-up of the process in a real run.
  int waits() const;

  struct State;

 private:
  std::shared_ptr<State> s_;
  std::unique_ptr<rt::Console> console_;
};

// Runs a piece of program code until it ends through the runtime and says
// how it ended (nullopt when it returned normally).
template <class F>
std::optional<rt::ProgramExit> runProgram(F&& f) {
  try {
    f();
  } catch (const rt::ProgramExit& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace vx::testing
