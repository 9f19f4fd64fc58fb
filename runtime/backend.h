// The thin edges of the console runtime: each is a small interface with a
// real implementation and one in the test runtime. Everything else in the
// runtime is shared logic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace vx::rt {

// One thing that came from the keyboard or the mouse.
struct InputEvent {
  enum class Type { Key, Mouse };
  Type type = Type::Key;
  // Key: one character, or character 0 followed by the scan code.
  std::string key;
  // Mouse: pointer column and row (text cells, 1-based) and the buttons down
  // as of this event (bit 0 left, bit 1 right).
  int col = 1;
  int row = 1;
  int buttons = 0;

  static InputEvent Key(std::string k) { return {Type::Key, std::move(k), 1, 1, 0}; }
  static InputEvent Extended(int scan) { return Key(std::string{'\0', static_cast<char>(scan)}); }
  static InputEvent Mouse(int col, int row, int buttons) {
    return {Type::Mouse, {}, col, row, buttons};
  }
};

// Scan codes of the extended keys.
namespace scan {
constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79;
constexpr int kInsert = 82, kDelete = 83, kPageUp = 73, kPageDown = 81;
constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
}  // namespace scan

// Whether a key is the extended key with the scan code: character 0 followed
// by the code.
inline bool isExtendedKey(const std::string& key, int scanCode) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

// The screen and the keyboard and mouse behind it.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Mirrors the screen model to the user; called when the program reads
  // input, waits, or has printed for about a frame.
  virtual void present(const ScreenModel& screen) = 0;
  // Takes the next waiting input event without blocking.
  virtual bool nextEvent(InputEvent& ev) = 0;
  // Sleeps until input may be waiting or the given seconds have passed.
  virtual void waitForInput(double seconds) = 0;
  // Whether the terminal is too small for the screen, which it then shows a
  // notice in place of.
  virtual bool tooSmall() { return false; }
  // Leaves the terminal as the user's shell had it (before exit or exec).
  virtual void restore() = 0;
  // Leaves the terminal as the user's shell had it for a program started
  // next, with the screen's last picture and cursor left on it until that
  // program draws. A terminal that cannot keep the picture just restores.
  virtual void handOver(const ScreenModel& screen) {
    (void)screen;
    restore();
  }
  // Leaves the terminal as the user's shell had it at the program's end, with
  // the screen's last picture left on it and the cursor at the start of the
  // line below the picture, where the shell's prompt goes. A terminal that
  // cannot keep the picture just restores.
  virtual void endShowing(const ScreenModel& screen) {
    (void)screen;
    restore();
  }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock; only differences count.
  virtual double monotonic() = 0;
  // Local time of day in seconds since midnight, with fractions.
  virtual double timeOfDay() = 0;
};

// A tone for the audio device: frequency in hertz (0 for silence) and length
// in seconds.
struct Tone {
  float hz = 0;
  double seconds = 0;
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Hands tones to the device, to be played back to back after those handed
  // before; the runtime keeps the timing model itself.
  virtual void play(const Tone& tone) = 0;
  // Drops whatever has not been played yet.
  virtual void stop() = 0;
  // The program's first frame is on the terminal. A device opens only from
  // now on, so that loading and opening it never hold up that frame; tones
  // played before wait for it.
  virtual void firstFrameShown() {}
  // Closes the device as the program ends, waiting for it at most the given
  // seconds. False when it has not closed by then (a sound server that does
  // not answer): the process then ends without it, and the system closes
  // what is left. Tones played afterwards are dropped.
  virtual bool close(double graceSeconds) {
    (void)graceSeconds;
    return true;
  }
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one line; false when the printer could not take it. A printer
  // that is a file (VX_PRINTER_FILE) raises the file's runtime error instead
  // when a write or its close fails once the file is open (61 "Disk full"
  // for a full disk).
  virtual bool printLine(const std::string& line) = 0;
  // Ends the current print job, if any; false when the job failed (a file
  // printer raises its runtime error, as above).
  virtual bool finish() = 0;
};

class Process {
 public:
  virtual ~Process() = default;
  // The argument text the program was started with (the arguments joined by
  // blanks, with a leading blank when there are any).
  virtual std::string commandLine() = 0;
  // The path of the running program's own file.
  virtual std::string programPath() = 0;
  // Starts the program at the path with the arguments, each handed to the
  // system as it is, in place of this one, with the signal handling and mask
  // this program was started with. False when it could not be started; a
  // real start does not return.
  virtual bool start(const std::string& path, const std::vector<std::string>& args) = 0;
};

// The set of edges one runtime runs on.
struct Backends {
  std::unique_ptr<Terminal> terminal;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<AudioOut> audio;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Process> process;
};

}  // namespace vx::rt
