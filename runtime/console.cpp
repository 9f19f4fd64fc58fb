#include "runtime/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/numtext.h"

namespace vx::rt {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kEmptyPollGap = 0.004;  // empty key polls at most 250 a second
}  // namespace

Console::Console(Backends backends) : b_(std::move(backends)) {
  lastPresent_ = now();
}

Console::~Console() {
  closeAllFiles();
}

// ---- Screen ----

void Console::setScreenPages(int, int) {}

void Console::setColours(int fg, int bg) {
  screen_.setColours(fg, bg);
}

void Console::locate(int row, int col) {
  screen_.locate(row > 0 ? row : screen_.cursorRow(), col > 0 ? col : screen_.cursorColumn());
}

void Console::locate(int row, int col, bool visible) {
  locate(row, col);
  screen_.setCursorVisible(visible);
}

void Console::showCursor(bool visible) {
  screen_.setCursorVisible(visible);
}

void Console::cursorShape(int first, int last) {
  screen_.setCursorShape(first, last);
}

void Console::clearScreen() {
  screen_.clear();
  presentIfDue();
}

void Console::print(const std::string& text) {
  screen_.print(text);
  presentIfDue();
}

void Console::printLine(const std::string& text) {
  screen_.print(text);
  screen_.lineEnd();
  presentIfDue();
}

void Console::lineEnd() {
  screen_.lineEnd();
  presentIfDue();
}

void Console::printNumber(int32_t v) {
  print(numberText(v) + " ");
}
void Console::printNumber(float v) {
  print(numberText(v) + " ");
}

void Console::nextZone() {
  screen_.nextZone();
}

void Console::present() {
  if (screen_.version() != presentedVersion_) {
    b_.terminal->present(screen_);
    presentedVersion_ = screen_.version();
  }
  lastPresent_ = now();
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    b_.audio->firstFrameShown();
  }
}

void Console::presentIfDue() {
  // A program that prints for a long time without waiting still shows its
  // screen about once a frame, and F10 still reaches it.
  if (now() - lastPresent_ >= kFrame) pump();
}

// ---- Input ----

void Console::pump() {
  present();
  InputEvent ev;
  while (b_.terminal->nextEvent(ev)) {
    noteActivity();
    if (ev.type == InputEvent::Type::Mouse) {
      mouse_.push({ev.col, ev.row, ev.buttons});
      continue;
    }
    if (f10Trapped_ && isExtendedKey(ev.key, scan::kF10)) {
      closeAllFiles();
      throw ProgramExit{ProgramExit::How::F10, 0};
    }
    keys_.push_back(ev.key);
  }
}

void Console::idle(double seconds) {
  present();
  b_.terminal->waitForInput(seconds > 0 ? seconds : 0);
  pump();
}

double Console::pacedWait(double wait) {
  if (!backoffOn_) return wait;
  backoff_.noteScreen(screen_);
  return backoff_.pacingPoint(clock().timeOfDay(), wait);
}

std::string Console::pollKey() {
  pump();
  if (keys_.empty()) {
    double t = now();
    if (lastEmptyPoll_ >= 0 && t - lastEmptyPoll_ < kEmptyPollGap)
      idle(pacedWait(kEmptyPollGap - (t - lastEmptyPoll_)));
    else
      pacedWait(0);
    lastEmptyPoll_ = now();
    if (keys_.empty()) return {};
  }
  noteActivity();
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

bool Console::nextMouseEvent() {
  pump();
  MouseEvent ev;
  if (!mouse_.take(ev)) return false;
  noteActivity();
  pointerCol_ = ev.col < 1 ? 1 : (ev.col > kCols ? kCols : ev.col);
  pointerRow_ = ev.row < 1 ? 1 : (ev.row > kRows ? kRows : ev.row);
  buttons_ = ev.buttons & 3;
  return true;
}

void Console::holdWhileTooSmall() {
  const bool trapped = f10Trapped_;
  f10Trapped_ = true;
  // A change of size ends the wait at once; the timeout only covers one that
  // came just before it began.
  while (b_.terminal->tooSmall()) idle(1.0);
  f10Trapped_ = trapped;
}

// ---- Printer ----

// A loop that prints is not idle: what it sends must all go out.
bool Console::printToPrinter(const std::string& line) {
  noteActivity();
  return b_.printer->printLine(line);
}

bool Console::finishPrinting() {
  noteActivity();
  return b_.printer->finish();
}

// ---- Process and environment ----

std::string Console::commandLine() {
  return b_.process->commandLine();
}
std::string Console::programPath() {
  return b_.process->programPath();
}

std::string Console::environment(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

void Console::removeEnvironment(const std::string& name) {
  ::unsetenv(name.c_str());
}

bool Console::startProgram(const std::string& path, const std::vector<std::string>& args) {
  closeAllFiles();
  b_.terminal->handOver(screen_);
  // The terminal shows this picture now, in the shell's modes; nothing is
  // drawn over it should the start fail.
  presentedVersion_ = screen_.version();
  return b_.process->start(path, args);
}

void Console::endWithPrompt(int code) {
  closeAllFiles();
  if (screen_.cursorColumn() != 1) screen_.lineEnd();
  print("Press any key to continue");
  while (pollKey().empty()) {
  }
  closeAllFiles();
  // The message stays on the terminal after the program has ended.
  b_.terminal->endShowing(screen_);
  presentedVersion_ = screen_.version();
  throw ProgramExit{ProgramExit::How::EndPrompt, code};
}

void Console::exitNow(int code) {
  closeAllFiles();
  present();
  throw ProgramExit{ProgramExit::How::ExitNow, code};
}

// ---- Clock and chance ----

double Console::clockSeconds() {
  // The clock moves in ticks of 1/18.2 second. A loop that reads it again and
  // again within one tick is put to sleep until the next tick, since nothing
  // can change before then.
  double tod = clock().timeOfDay();
  auto tick = static_cast<int64_t>(std::floor(tod * kTicksPerSecond));
  if (tick == lastTick_) {
    if (++sameTickReads_ >= 2) {
      while (tick == lastTick_) {
        double wait = (static_cast<double>(tick) + 1) / kTicksPerSecond - tod;
        // A little past the tick, so that the rounding of the clock can never
        // leave the loop short of it.
        idle((wait > 0 ? wait : 0) + 1e-6);
        tod = clock().timeOfDay();
        tick = static_cast<int64_t>(std::floor(tod * kTicksPerSecond));
      }
      sameTickReads_ = 0;
    }
  } else {
    sameTickReads_ = 0;
  }
  lastTick_ = tick;
  backoff_.noteClockRead(IdleBackoff::Clock::Tick, static_cast<double>(tick) / kTicksPerSecond,
                         static_cast<double>(tick + 1) / kTicksPerSecond);
  return static_cast<double>(tick) / kTicksPerSecond;
}

std::string Console::clockText() {
  auto s = static_cast<int64_t>(std::floor(clock().timeOfDay()));
  backoff_.noteClockRead(IdleBackoff::Clock::Second, static_cast<double>(s),
                         static_cast<double>(s + 1));
  s = ((s % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return buf;
}

void Console::seedRandom(uint32_t seed) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  rng_ = (z ^ (z >> 31)) | 1;
}

void Console::seedRandomFromClock() {
  noteActivity();  // the clock read to the millisecond
  double t = clock().timeOfDay();
  seedRandom(static_cast<uint32_t>(static_cast<int64_t>(t * 1000.0) & 0xFFFFFFFF));
}

float Console::randomFraction() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t x = rng_ * 0x2545F4914F6CDD1Dull;
  // 24 bits make a float that is exactly below 1.
  return static_cast<float>(x >> 40) / 16777216.0f;
}

bool Console::sleepUntilClock(float endTime) {
  constexpr double kDay = 86400;
  // The first tick whose value, as the float a program compares, reaches
  // endTime; one at or past midnight is never reached that day.
  auto value = [](int64_t k) {
    return static_cast<float>(static_cast<double>(k) / kTicksPerSecond);
  };
  auto due = static_cast<int64_t>(std::ceil(static_cast<double>(endTime) * kTicksPerSecond));
  if (due < 0) due = 0;
  while (value(due) < endTime) ++due;
  while (due > 0 && value(due - 1) >= endTime) --due;
  const double dueTime = std::min(static_cast<double>(due) / kTicksPerSecond, kDay);
  // Midnight has passed once the clock goes back, or once as long as it was
  // away has gone by (a wait of a whole day finds the same time of day).
  const double start = now(), toMidnight = kDay - clock().timeOfDay();
  for (double last = clock().timeOfDay();;) {
    const double tod = clock().timeOfDay();
    if (tod < last || now() - start >= toMidnight) return true;
    if (std::floor(tod * kTicksPerSecond) >= static_cast<double>(due)) return false;
    last = tod;
    // A little past the tick, as the clock's own waits.
    idle(dueTime - tod + 1e-6);
  }
}

void Console::limitLoopRate(int passes) {
  if (passes <= 0) return;
  double period = 1.0 / passes;
  double t = now();
  if (nextPass_ > t) {
    // A quiet loop waits longer, until input ends the wait or something it
    // looks at can change; never less than its pacing.
    double wait = pacedWait(nextPass_ - t);
    if (wait > nextPass_ - t) idle(wait);
    while ((t = now()) < nextPass_) idle(nextPass_ - t);
    nextPass_ += period;
  } else {
    pacedWait(0);
    pump();
    nextPass_ = t + period;
  }
}

}  // namespace vx::rt
