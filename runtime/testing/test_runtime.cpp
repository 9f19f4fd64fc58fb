/*
 * Drives a real console with in-memory backends that all share one State. The script calls append
 * steps to a queue, from which the terminal backend hands out events. Its waits move the virtual
 * clock, either up to the end of a scripted pause or by the time asked for. The clock, the pauses
 * and the tone recorder use that same elapsed time, so their moments can be compared directly.
 */
#include "runtime/testing/test_runtime.h"

#include <algorithm>
#include <cmath>

namespace vx::testing {

using rt::InputEvent;

// Held jointly by the TestRuntime and its backends, so a setting changed in mid-test takes effect
// at their next call.
struct TestRuntime::State {
  struct Step {
    bool isWait = false;
    double seconds = 0;
    double due = -1;  // set when the step is reached
    InputEvent ev;
  };
  std::deque<Step> script;
  double elapsed = 0;
  double startTod = 0;
  // Virtual seconds waited on an empty script since the last event was delivered; scripted pauses
  // do not add to it.
  double idleSinceEmpty = 0;
  double idleLimit = 600;
  std::vector<RecordedTone> tones;
  // The moment the recorded sound runs out, which is the earliest start for the next tone.
  double audioEnd = 0;
  std::vector<std::string> printed;
  bool printerWorks = true;
  bool printerJobsPrint = true;
  int printerJobsFinished = 0;
  std::string commandLine;
  std::string programPath = "/opt/vexaria/KALDRON";
  std::optional<StartedProgram> started;
  int presents = 0;
  int waits = 0;

  // Moves past wait steps that are due; true when an event is at the front.
  bool eventReady() {
    while (!script.empty()) {
      Step& s = script.front();
      if (!s.isWait) return true;
      // The end is fixed when the step is first seen at the front, not when it is scripted: a
      // pause of 2 s reached at 5 s is due at 7 s, however many calls pass until then.
      if (s.due < 0) s.due = elapsed + s.seconds;
      if (elapsed + 1e-12 < s.due) return false;
      // Rounding of the waits may leave the clock a hair short of the end;
      // what comes after the step arrives at its end, never before.
      elapsed = std::max(elapsed, s.due);
      // The loop goes on to the next step, so pauses in a row add up: 1 s and then 2 s, reached at
      // 0, hold back the next event until 3 s.
      script.pop_front();
    }
    return false;
  }
};

namespace {

class TestTerminal : public rt::Terminal {
 public:
  explicit TestTerminal(std::shared_ptr<TestRuntime::State> s) : s_(std::move(s)) {}
  void present(const rt::ScreenModel&) override { ++s_->presents; }
  bool nextEvent(InputEvent& ev) override {
    if (!s_->eventReady()) return false;
    ev = s_->script.front().ev;
    s_->script.pop_front();
    s_->idleSinceEmpty = 0;
    return true;
  }
  void waitForInput(double seconds) override {
    // Counted before the script is looked at, so a wait that ends at once because an event is
    // ready counts too, while a poll with 0 seconds does not.
    if (seconds > 0) ++s_->waits;
    if (seconds < 0) seconds = 0;
    if (s_->eventReady()) return;
    if (!s_->script.empty()) {
      // A wait step is at the front: jump at most to its end.
      double due = s_->script.front().due;
      // eventReady() has just set the due time. If 5 s are asked for and the step is due in 2 s,
      // the clock moves 2 s and the caller finds the event at its next look.
      s_->elapsed = std::min(s_->elapsed + seconds, due);
      return;
    }
    s_->elapsed += seconds;
    s_->idleSinceEmpty += seconds;
    // Waiting exactly as long as the limit still passes; only going beyond it throws.
    if (s_->idleSinceEmpty > s_->idleLimit) throw ScriptExhausted{};
  }
  void restore() override {}

 private:
  std::shared_ptr<TestRuntime::State> s_;
};

class TestClock : public rt::Clock {
 public:
  explicit TestClock(std::shared_ptr<TestRuntime::State> s) : s_(std::move(s)) {}
  double monotonic() override { return s_->elapsed; }
  // Wraps at midnight: a start at 86390 gives 10 after 20 virtual seconds.
  double timeOfDay() override { return std::fmod(s_->startTod + s_->elapsed, 86400.0); }

 private:
  std::shared_ptr<TestRuntime::State> s_;
};

class TestAudio : public rt::AudioOut {
 public:
  explicit TestAudio(std::shared_ptr<TestRuntime::State> s) : s_(std::move(s)) {}
  void play(const rt::Tone& t) override {
    // With sound queued until 3 s, a tone played at 1 s is recorded as starting at 3 s; in silence
    // it starts at the current time.
    double start = std::max(s_->audioEnd, s_->elapsed);
    s_->tones.push_back({t.hz, t.seconds, start});
    s_->audioEnd = start + t.seconds;
  }
  // The next tone may start at once, but tones already recorded keep their full length.
  void stop() override { s_->audioEnd = s_->elapsed; }

 private:
  std::shared_ptr<TestRuntime::State> s_;
};

class TestPrinter : public rt::Printer {
 public:
  explicit TestPrinter(std::shared_ptr<TestRuntime::State> s) : s_(std::move(s)) {}
  bool printLine(const std::string& line) override {
    if (!s_->printerWorks) return false;
    s_->printed.push_back(line);
    return true;
  }
  bool finish() override {
    // Counted whether or not the job succeeds.
    ++s_->printerJobsFinished;
    return s_->printerWorks && s_->printerJobsPrint;
  }

 private:
  std::shared_ptr<TestRuntime::State> s_;
};

class TestProcess : public rt::Process {
 public:
  explicit TestProcess(std::shared_ptr<TestRuntime::State> s) : s_(std::move(s)) {}
  std::string commandLine() override { return s_->commandLine; }
  std::string programPath() override { return s_->programPath; }
  bool start(const std::string& path, const std::vector<std::string>& args) override {
    // Nothing is run: the request is kept, replacing an earlier one, and reported as a success.
    s_->started = StartedProgram{path, args};
    return true;
  }

 private:
  std::shared_ptr<TestRuntime::State> s_;
};

}  // namespace

TestRuntime::TestRuntime(double startTimeOfDay) : s_(std::make_shared<State>()) {
  // Set before the console is built, so the clock is right from its first reading.
  s_->startTod = startTimeOfDay;
  rt::Backends b;
  b.terminal = std::make_unique<TestTerminal>(s_);
  b.clock = std::make_unique<TestClock>(s_);
  b.audio = std::make_unique<TestAudio>(s_);
  b.printer = std::make_unique<TestPrinter>(s_);
  b.process = std::make_unique<TestProcess>(s_);
  console_ = std::make_unique<rt::Console>(std::move(b));
}

TestRuntime::~TestRuntime() = default;

TestRuntime& TestRuntime::key(const std::string& k) {
  State::Step s;
  s.ev = InputEvent::Key(k);
  s_->script.push_back(s);
  return *this;
}

TestRuntime& TestRuntime::type(const std::string& chars) {
  for (char c : chars) key(std::string(1, c));
  return *this;
}

TestRuntime& TestRuntime::extended(int scanCode) {
  State::Step s;
  s.ev = InputEvent::Extended(scanCode);
  s_->script.push_back(s);
  return *this;
}

TestRuntime& TestRuntime::mouse(int col, int row, int buttons) {
  State::Step s;
  s.ev = InputEvent::Mouse(col, row, buttons);
  s_->script.push_back(s);
  return *this;
}

TestRuntime& TestRuntime::after(double seconds) {
  State::Step s;
  s.isWait = true;
  s.seconds = seconds;
  s_->script.push_back(s);
  return *this;
}

bool TestRuntime::scriptDone() const {
  // A pause at the end of the script counts as left until a later poll or wait finds it due and
  // removes it.
  return s_->script.empty();
}
void TestRuntime::setIdleLimit(double seconds) {
  s_->idleLimit = seconds;
}
void TestRuntime::setCommandLine(const std::string& t) {
  s_->commandLine = t;
}
void TestRuntime::setProgramPath(const std::string& p) {
  s_->programPath = p;
}
const std::optional<StartedProgram>& TestRuntime::started() const {
  return s_->started;
}
void TestRuntime::setPrinterWorks(bool w) {
  s_->printerWorks = w;
}
void TestRuntime::setPrinterJobsPrint(bool p) {
  s_->printerJobsPrint = p;
}
int TestRuntime::printerJobsFinished() const {
  return s_->printerJobsFinished;
}
double TestRuntime::elapsed() const {
  return s_->elapsed;
}
const std::vector<RecordedTone>& TestRuntime::tones() const {
  return s_->tones;
}
const std::vector<std::string>& TestRuntime::printerLines() const {
  return s_->printed;
}
int TestRuntime::presents() const {
  return s_->presents;
}
int TestRuntime::waits() const {
  return s_->waits;
}

std::string TestRuntime::row(int r) const {
  return console_->screen().rowText(r);
}

std::string TestRuntime::text() const {
  std::string out;
  for (int r = 1; r <= rt::kRows; ++r) {
    std::string line = row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    // A blank row still gives its line break, so the lines of the text match the rows of the
    // screen.
    if (r < rt::kRows) out += '\n';
  }
  return out;
}

}  // namespace vx::testing
