// Runs the built programs in a real terminal for end-to-end tests: a tmux
// server of its own (own socket, 80x25, TERM=tmux-256color) with one pane,
// in a scratch folder that holds copies of the programs and, when wanted,
// the stand-in game program. Keys go in through send-keys; the screen comes
// back through capture-pane. Every wait polls with a timeout.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx::e2e {

// What the stand-in game program found when it was started.
struct StandInRecord {
  std::vector<std::string> args;     // its arguments, without its own name
  std::optional<std::string> chain;  // the bytes of the chain file, if there was one
  // The terminal's modes and the signals found blocked and ignored, as
  // "icanon=1 echo=1\nblocked:\nignored:\n" (numbers after the colons).
  std::string state;
  // The file descriptors it found open, as "0 1 2\n".
  std::string fds;
};

// Seconds the waits allow by default: generous, since a loaded machine may be slow.
constexpr double kDefaultTimeout = 10.0;

class TmuxSession {
 public:
  // The programs run in a folder of the scratch folder with this name.
  explicit TmuxSession(const std::string& folderName = "run");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The scratch folder the programs run in.
  const std::string& folder() const { return runDir_; }

  // Copies a built program (build/bin/NAME) into the folder.
  void addProgram(const std::string& name);
  // Copies the terminal probe (a small program on the real runtime that shows
  // the character set and colours and logs the keys and mouse it reads).
  void addProbe(const std::string& name = "PROBE");
  // Copies the stand-in game program into the folder under the given name.
  // With hold, it waits for a key after recording instead of ending at once.
  void addStandIn(const std::string& name = "VX", bool hold = false);
  // Keeps the stand-in from writing anything to the terminal once it has
  // recorded its start, until releaseStandIn().
  void keepStandInQuiet(const std::string& name = "VX");
  void releaseStandIn(const std::string& name = "VX");
  void writeFile(const std::string& name, const std::string& bytes);
  std::optional<std::string> readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;

  // Starts a program of the folder in the pane, with its arguments and extra
  // environment entries (NAME -> value; they override the defaults, which
  // are a UTF-8 locale and TERM=tmux-256color). One start per session.
  void start(const std::string& program, const std::vector<std::string>& args = {},
             const std::map<std::string, std::string>& env = {});
  // Before start(): a line the starting shell runs first ("ulimit -f 2000"),
  // and options of env(1), which then starts the program
  // ("--ignore-signal=HUP", "--block-signal=USR1").
  void setShellLine(const std::string& line) { shellLine_ = line; }
  void setEnvOptions(const std::vector<std::string>& options) { envOptions_ = options; }
  // Before start(): the pane's size at the start, in place of 80x25.
  void setStartSize(int cols, int rows) {
    startCols_ = cols;
    startRows_ = rows;
  }

  // Keys by tmux's names ("Enter", "Escape", "F10", "Up", "BSpace", "C-c", "y").
  void sendKeys(const std::vector<std::string>& keys);
  // Literal text, as typed.
  void type(const std::string& text);
  // Raw bytes, as the terminal would send them (escape sequences, mouse reports).
  void sendBytes(const std::string& bytes);
  // Many raw bytes at once, as a terminal sends a flood of them: they go to
  // the program as fast as it reads them, unchanged.
  void pasteBytes(const std::string& bytes);
  // A mouse report in the SGR form: button 0 left, 2 right, 35 motion with
  // nothing held (32 added for motion with a button); col and row 1-based.
  void sendMouse(int button, int col, int row, bool press = true);
  // The process number of the program in the pane (it keeps it across a
  // hand-over); 0 before it has started.
  int programPid() const;
  // The processor time the program has used so far, in seconds (the
  // scheduler's own count in nanoseconds; clock ticks are too coarse).
  double programCpuSeconds() const;
  // Closes the terminal under the program, as when its window is closed.
  void closeTerminal();
  // Sends a signal to the program in the pane (not to the tmux server).
  void signalProgram(int sig);

  // The 25 rows of the pane as UTF-8 text, trailing blanks removed.
  std::vector<std::string> screen() const;
  std::string row(int r) const;    // 1-based
  std::string screenText() const;  // rows joined by '\n'
  // The pane with its colour and attribute escape sequences (capture-pane -e).
  std::string screenWithAttributes() const;
  // The cursor's column and row in the pane (1-based) and whether it is shown.
  struct Cursor {
    int col = 0, row = 0;
    bool visible = false;
  };
  Cursor cursor() const;
  // The pane's width and height in cells.
  std::pair<int, int> paneSize() const;
  // Whether the pane's program has asked for mouse reporting (any kind).
  bool mouseReportingOn() const;
  // Whether the pane's program has put the keypad or the cursor keys into
  // their application mode.
  bool keypadModeOn() const;

  // Polls until the condition holds or the time is up; returns whether it held.
  static bool waitUntil(const std::function<bool()>& cond, double timeout = kDefaultTimeout);
  bool waitForText(const std::string& text, double timeout = kDefaultTimeout) const;
  bool waitForRow(int r, const std::string& text, double timeout = kDefaultTimeout) const;
  // A question a program may ask on the way, and the keys that answer it.
  struct Prompt {
    std::string text;
    std::vector<std::string> keys;
  };
  // Polls until the condition holds, answering each prompt whenever its text
  // comes onto the screen (once for each time it appears).
  bool waitAnswering(const std::function<bool()>& done, const std::vector<Prompt>& prompts,
                     double timeout = kDefaultTimeout);
  // Waits until the program (and any program it handed over to) has ended;
  // its exit status (128 + signal number when a signal ended it).
  std::optional<int> waitForExit(double timeout = kDefaultTimeout) const;
  bool ended() const;
  // `stty -a` of the pane's terminal taken right after the program ended.
  std::string sttyAfterExit() const;
  // The stand-in's record, once it has written one.
  std::optional<StandInRecord> waitForStandIn(const std::string& name = "VX",
                                              double timeout = kDefaultTimeout) const;

  // The folder of the built programs and the stand-in's file.
  static std::string binDir();
  static std::string standInFile();
  static std::string probeFile();
  // Resizes the pane's window (the program sees the change at once).
  void resize(int cols, int rows);
  // Whether the pane shows its alternate screen (a full-screen program's).
  bool alternateScreenOn() const;

 private:
  std::string tmux(const std::vector<std::string>& args, int* status = nullptr) const;

  std::string scratch_;
  std::string runDir_;
  std::string ctlDir_;
  std::string socket_;
  bool started_ = false;
  std::string shellLine_;
  std::vector<std::string> envOptions_;
  int startCols_ = 80, startRows_ = 25;
};

// Tells whether a capture of the screen holds a text, for messages.
std::string describeScreen(const TmuxSession& s);

}  // namespace vx::e2e
