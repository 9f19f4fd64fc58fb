// Runs a program on a pseudo terminal of its own and reads what it sends
// through libvterm, an xterm-like terminal in memory: for what tmux does not
// show - the cursor's shape and blinking, the mouse mode, cell attributes -
// and for timing a program's output exactly. TERM is xterm-256color.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vx::e2e {

class PtySession {
 public:
  PtySession(int cols = 80, int rows = 25);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts a program in a folder, with extra environment entries over the
  // defaults (a UTF-8 locale, TERM=xterm-256color).
  void start(const std::string& path, const std::vector<std::string>& args,
             const std::string& folder, const std::map<std::string, std::string>& env = {});
  // Bytes as the terminal would send them (keys, mouse reports).
  void send(const std::string& bytes);
  // Closes the terminal under the program, as when its window is closed.
  void closeTerminal();
  // Called each time a piece of output has been read and interpreted, as a
  // terminal would show it.
  void onOutput(std::function<void()> seen) { onOutput_ = std::move(seen); }

  // Reads and interprets output until the condition holds or the time is up.
  bool waitUntil(const std::function<bool()>& cond, double timeout = 10);
  bool waitForText(const std::string& text, double timeout = 10);
  // Waits for the program to end; its exit status (128 + signal for a signal).
  std::optional<int> waitForExit(double timeout = 10);

  std::string row(int r);  // 1-based, UTF-8, trailing blanks removed
  std::string screenText();
  struct CellInfo {
    uint32_t ch = 0;
    bool blink = false, bold = false;
    int fg = -1, bg = -1;  // palette index; -1 when the default colour
  };
  CellInfo cell(int r, int c);

  // The terminal's state as the program last set it.
  enum class CursorShape { Block = 1, Underline = 2, Bar = 3 };
  CursorShape cursorShape() const { return shape_; }
  bool cursorBlinking() const { return blink_; }
  bool cursorVisible() const { return visible_; }
  int cursorRow() const { return curRow_; }  // 1-based
  int cursorCol() const { return curCol_; }
  enum class MouseMode { None = 0, Click, Drag, Move };
  MouseMode mouseMode() const { return mouse_; }
  bool alternateScreen() const { return alt_; }
  // Every byte the program has sent so far.
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }
  // When the program was started.
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }

 private:
  bool readSome(int timeoutMs);
  friend struct PtyCallbacks;

  int cols_, rows_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
  CursorShape shape_ = CursorShape::Block;
  bool blink_ = true, visible_ = true, alt_ = false;
  int curRow_ = 1, curCol_ = 1;
  MouseMode mouse_ = MouseMode::None;
  std::chrono::steady_clock::time_point startedAt_{};
  std::function<void()> onOutput_;
};

}  // namespace vx::e2e
