// The console runtime: the one object through which the programs reach the
// screen, keyboard, mouse, sound, files, printer, clock and process. It holds
// the screen model, the key buffer, the mouse queue and the tone timing; the
// backends it is built with do the talking to the system.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/checked_file.h"
#include "runtime/errors.h"
#include "runtime/idle_backoff.h"
#include "runtime/mouse_queue.h"
#include "runtime/music.h"
#include "runtime/screen.h"
#include "runtime/tone_queue.h"

namespace vx::rt {

// The clock moves in ticks of 1/18.2 second: the time of day, the clock
// waits and the lengths of tones count in them.
inline constexpr double kTicksPerSecond = 18.2;

enum class FileMode { Binary, Input, Append, Output };

class Console {
 public:
  explicit Console(Backends backends);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Text screen ----
  // Only page 0 exists; it is always the active and the visible page.
  void setScreenPages(int active, int visible);
  // Foreground 0-31 (16 and up blink), background taken modulo 8.
  void setColours(int fg, int bg);
  int foreground() const { return screen_.foreground(); }
  int background() const { return screen_.background(); }
  // Row 1-25, column 1-80; 0 leaves that coordinate as it is.
  void locate(int row, int col);
  void locate(int row, int col, bool visible);
  void showCursor(bool visible);
  void cursorShape(int firstScanLine, int lastScanLine);
  void clearScreen();
  // Prints code page 437 text at the cursor, without or with a line end.
  void print(const std::string& text);
  void printLine(const std::string& text);
  void lineEnd();
  // A number prints as its number text followed by one blank.
  void printNumber(int32_t v);
  void printNumber(float v);
  void nextZone();
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }
  const ScreenModel& screen() const { return screen_; }
  // The display is always a colour display.
  bool isMonochrome() const { return false; }

  // ---- Keyboard ----
  // At once: empty, one character, or character 0 and the scan code.
  std::string pollKey();
  // Prints the prompt and "? ", then reads a line with echo and Backspace
  // until Enter, which ends it with a line end.
  std::string readLine(const std::string& prompt);
  // Numeric forms: a keystroke that would not leave a valid number of the
  // type and its range is refused; an empty line gives 0.
  int16_t readInt16(const std::string& prompt);
  float readReal(const std::string& prompt);
  // While on, F10 ends the program at once whenever the runtime is called.
  void trapF10(bool on) { f10Trapped_ = on; }

  // ---- Mouse ----
  // Takes the next queued mouse event; false when there is none. Motion
  // between two changes of the buttons comes as one event, at the place the
  // pointer got to (runtime/mouse_queue.h).
  bool nextMouseEvent();
  int pointerColumn() const { return pointerCol_; }
  int pointerRow() const { return pointerRow_; }
  // Button 1 left, 2 right: down as of the last event taken.
  bool buttonDown(int button) const { return (buttons_ & (button == 1 ? 1 : 2)) != 0; }

  // ---- Sound ----
  // Queues a tone of a frequency in hertz (20 to 32767) for a duration in
  // clock ticks of 1/18.2 second; returns once no more than about a quarter
  // second is queued.
  void playTone(float hz, float ticks);
  // 900 Hz for half a second, by the same rule.
  void beep();
  // Queues the notes of a music string (runtime/music.h); returns at once
  // when the string holds "MB", else once its last note is over.
  void playMusic(const std::string& music);

  // ---- Files ----
  // Every write is checked through to the close: a disk, a quota or a file
  // size that is full raises 61 "Disk full", any other failure 75
  // "Path/File access error". Writes are gathered and reach the system when
  // enough have come, when the file is read and at the latest when it is
  // closed, so the error may come from any of these. Only plain files are
  // opened (a folder, a FIFO or a device is error 75).
  void openFile(const std::string& name, int number, FileMode mode);
  // Closes the file; a failure of its last writes is raised here. After a
  // write to it has failed, closing it raises nothing more.
  void closeFile(int number);
  // Closes every file, raising nothing: for the ways the program ends.
  void closeAllFiles();
  int freeFileNumber() const;
  // Raw bytes at the current position; past the end reads zero bytes.
  std::vector<uint8_t> readBytes(int number, size_t count);
  // Raw bytes at the current position into `data`: how many the file had,
  // fewer than `count` only at its end. A large block goes straight there.
  size_t readInto(int number, uint8_t* data, size_t count);
  void writeBytes(int number, const std::vector<uint8_t>& bytes);
  int64_t fileLength(int number);
  std::string readTextLine(int number);
  bool endOfFile(int number);
  void writeTextLine(int number, const std::string& line);  // ends in 13 10
  // Gives a file new contents, which `produce` writes into the file as
  // they are made. They are written to a fresh file in its folder that has
  // no name until it is whole (see AsideFile), which is then renamed over
  // the name, so that the name holds the old file or the whole new one,
  // never a part: after a failure (or F10 pressed meanwhile) the fresh file
  // is gone and the old one as it was. A link under the name is replaced,
  // not followed; a folder there is error 75.
  void replaceFile(const std::string& name, const std::function<void(CheckedFile&)>& produce);
  // Writes the bytes over the start of a file, as a file opened in binary
  // mode is written from its first byte: a missing file is created, and a
  // longer one keeps the rest of its bytes after them. The file itself is
  // written, so its owner, group, permissions and hard links stay; a link
  // is followed (the file it names is written, the link stays a link); a
  // folder, a FIFO or a device is error 75. The room the bytes need is
  // reserved first, so a full disk (61) leaves the old file as it was; an
  // I/O error while the bytes are written may leave it part new.
  void writeOverFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Deletes a file; false when there was none.
  bool deleteFile(const std::string& name);
  bool renameFile(const std::string& from, const std::string& to);
  // Names of the plain files in a directory ("" is the current one).
  std::vector<std::string> listFiles(const std::string& directory);
  // Whether a file (not a directory) exists under the name.
  bool fileExists(const std::string& name) const;

  // ---- Printer ----
  // Sends a line to the printer, in the print job that the first line
  // opens; false when the printer could not take it.
  bool printToPrinter(const std::string& line);
  // Ends the print job, so that it prints; false when the job failed.
  bool finishPrinting();

  // ---- Process and environment ----
  std::string commandLine();
  std::string programPath();
  std::string environment(const std::string& name) const;
  void removeEnvironment(const std::string& name);
  // Starts the program at the path with the arguments, each handed over as
  // it is (no shell, no splitting), in place of this one; the screen's last
  // picture stays on the terminal until that program draws. False when it
  // could not be started.
  bool startProgram(const std::string& path, const std::vector<std::string>& args);
  // "Press any key to continue", a key, then the end of the program with
  // the exit status; the screen's last picture stays on the terminal.
  [[noreturn]] void endWithPrompt(int code = kExitDone);
  [[noreturn]] void exitNow(int code = kExitDone);

  // ---- Clock and chance ----
  // Seconds since midnight in steps of 1/18.2 second.
  double clockSeconds();
  // The time of day as HH:MM:SS.
  std::string clockText();
  void seedRandom(uint32_t seed);
  void seedRandomFromClock();
  // A fraction from 0 to below 1.
  float randomFraction();
  // Holds a polling loop to the given number of passes a second.
  void limitLoopRate(int passesPerSecond);
  // Sleeps until the clock seconds, taken as a 32-bit float, reach endTime,
  // or until midnight passes, whichever comes first: in one wait, not a read
  // of every tick. True when midnight passed: a loop that reads the clock
  // would have seen it go back. Input ends the wait early, so the screen
  // stays shown, keys are kept for later and F10 still ends the program; the
  // caller reads the clock again.
  bool sleepUntilClock(float endTime);

  // ---- Waiting ----
  // With this on, a polling loop that keeps finding nothing new sleeps until
  // input arrives or something it looks at can change (runtime/idle_backoff.h)
  // instead of passing again and again; what it sees stays the same. A
  // terminal whose waits end on input, as a real one does, is needed for it.
  void setIdleBackoff(bool on) { backoffOn_ = on; }

  // Before the program's first step: waits while the terminal is too small
  // for the screen, so that the program begins when the user can see it. F10
  // ends the program meanwhile.
  void holdWhileTooSmall();

  // ---- For the runtime's own use and the backends ----
  // Shows the screen and takes waiting input into the key buffer and the
  // mouse queue; F10 ends the program here when trapped.
  void pump();
  // Shows the screen, then sleeps until input or the given seconds pass.
  void idle(double seconds);
  double now() { return clock().monotonic(); }
  Clock& clock() { return *b_.clock; }
  Terminal& terminal() { return *b_.terminal; }
  ToneQueue& toneQueue() { return tones_; }

 private:
  struct OpenFile {
    std::string name;
    FileMode mode;
    CheckedFile file;
    // Bytes read from the system that the program has not taken yet.
    std::vector<uint8_t> readAhead;
    size_t readPos = 0;
  };
  OpenFile& file(int number);
  // Reading: what the program has not taken of the bytes read ahead.
  size_t unread(const OpenFile& f) const { return f.readAhead.size() - f.readPos; }
  bool fillReadAhead(OpenFile& f);
  // Before a write: the system's position is put back where the program is.
  void dropReadAhead(OpenFile& f);
  void present();
  void presentIfDue();
  // A pacing point of a polling loop that is due to wait the given seconds
  // (0 for none): how long it may wait for input instead.
  double pacedWait(double wait);
  // Something the program sees came or changed, or it looked at something
  // outside (a file) that may have: its loop is not idle.
  void noteActivity() const { backoff_.noteActivity(); }
  std::string readEdited(const std::string& prompt, int kind);
  void queueTones(const std::vector<Tone>& tones);
  void waitForQueueBelow(double seconds);

  Backends b_;
  ScreenModel screen_;
  uint64_t presentedVersion_ = ~0ull;
  bool firstFrameShown_ = false;
  double lastPresent_ = -1;
  std::deque<std::string> keys_;
  MouseQueue mouse_;
  int pointerCol_ = 1;
  int pointerRow_ = 1;
  int buttons_ = 0;
  bool f10Trapped_ = false;
  double lastEmptyPoll_ = -1;
  double nextPass_ = -1;
  int sameTickReads_ = 0;
  int64_t lastTick_ = -1;
  bool backoffOn_ = false;
  mutable IdleBackoff backoff_;
  uint64_t rng_ = 0x2545F4914F6CDD1Dull;
  ToneQueue tones_;
  MusicState music_;
  std::map<int, std::unique_ptr<OpenFile>> files_;
};

}  // namespace vx::rt
