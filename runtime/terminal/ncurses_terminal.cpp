#include "runtime/terminal/ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "runtime/cp437.h"
#include "runtime/screen_snapshot.h"
#include "runtime/terminal/cell_look.h"
#include "runtime/terminal/frame_writer.h"
#include "runtime/terminal/input_decoder.h"
#include "runtime/terminal/picture_bytes.h"
#include "runtime/terminal/small_notice.h"
#include "runtime/terminal/terminal_guard.h"
#include "runtime/terminal/terminal_type.h"
#include "runtime/write_all.h"

namespace vx::rt {

namespace {

// Any-motion mouse reporting in the SGR form, and off again. Turned on and
// read by us, not through the library's mouse mode, which reports no motion
// without a button under xterm-256color and no mouse at all under
// tmux-256color; the reports are decoded with the keys (input_decoder.h).
constexpr char kMouseOn[] = "\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l";
constexpr int kEscapeDelayMs = 25;

// A terminal capability string, without its padding marks; empty when the
// terminal has none.
std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// The library's output: a descriptor of its own onto the terminal (so that a
// frame can be gathered, see FrameWriter), or standard output itself when no
// descriptor is left.
FILE* libraryOutput() {
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  FILE* out = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (out != nullptr) return out;
  if (fd >= 0) close(fd);
  return stdout;
}

InputDecoder::KeyCodes cursesKeyCodes() {
  InputDecoder::KeyCodes k{};
  k.up = KEY_UP;
  k.down = KEY_DOWN;
  k.left = KEY_LEFT;
  k.right = KEY_RIGHT;
  k.home = KEY_HOME;
  k.end = KEY_END;
  k.insert = KEY_IC;
  k.del = KEY_DC;
  k.pageUp = KEY_PPAGE;
  k.pageDown = KEY_NPAGE;
  k.f1 = KEY_F(1);
  k.backspace = KEY_BACKSPACE;
  k.enter = KEY_ENTER;
  k.mouse = KEY_MOUSE;
  return k;
}

// The library's codes for keys that are one of the programs' keys for
// them: the shifted and otherwise modified cursor and editing keys (the
// terminal description's own extended names, such as kHOM5 for Ctrl-Home,
// get codes past KEY_MAX), and the VT220's Find and Select, which sit where
// a PC keyboard has Home and End. Each maps to the plain key's code.
std::unordered_map<int, int> keysAlike() {
  std::unordered_map<int, int> alike = {
      {KEY_FIND, KEY_HOME}, {KEY_SELECT, KEY_END},  {KEY_SHOME, KEY_HOME},
      {KEY_SEND, KEY_END},  {KEY_SLEFT, KEY_LEFT},  {KEY_SRIGHT, KEY_RIGHT},
      {KEY_SR, KEY_UP},     {KEY_SF, KEY_DOWN},     {KEY_SIC, KEY_IC},
      {KEY_SDC, KEY_DC},    {KEY_SNEXT, KEY_NPAGE}, {KEY_SPREVIOUS, KEY_PPAGE},
  };
  static const std::pair<const char*, int> kModified[] = {
      {"kUP", KEY_UP},     {"kDN", KEY_DOWN},   {"kLFT", KEY_LEFT}, {"kRIT", KEY_RIGHT},
      {"kHOM", KEY_HOME},  {"kEND", KEY_END},   {"kIC", KEY_IC},    {"kDC", KEY_DC},
      {"kNXT", KEY_NPAGE}, {"kPRV", KEY_PPAGE},
  };
  for (int code = KEY_MAX + 1; code <= KEY_MAX + 1024; ++code) {
    const char* name = keyname(code);
    if (name == nullptr) continue;
    for (const auto& [prefix, plain] : kModified) {
      const size_t n = std::strlen(prefix);
      // The name and a modifier's digit: kHOM5, not kHOMx.
      if (std::strncmp(name, prefix, n) == 0 && name[n] >= '2' && name[n] <= '9' &&
          name[n + 1] == '\0')
        alike[code] = plain;
    }
  }
  return alike;
}

using SteadyClock = std::chrono::steady_clock;

class NcursesTerminal final : public Terminal {
 public:
  // out: the library's output, a descriptor of its own onto the terminal.
  NcursesTerminal(SCREEN* screen, FILE* out)
      : screen_(screen), out_(out), frame_(fileno(out), STDOUT_FILENO), decoder_(cursesKeyCodes()) {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // The terminal's modes are set; what the library sends from here on,
    // its start included, goes out with the first frame.
    FrameWriter::Frame frame(frame_);
    keypad(stdscr, TRUE);
    keysAlike_ = keysAlike();  // once the keypad's keys are known
    nodelay(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    if (has_colors()) {
      start_color();
      // Pair 0, the blank screen, is black on black like the text screen's.
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      if (COLORS >= 16 && COLOR_PAIRS >= 128)
        colours_ = 16;
      else if (COLOR_PAIRS >= 64)
        colours_ = 8;
    }
    cursorStyle_ = capability("Ss");
    cursorStyleEnd_ = capability("Se");

    enterProgramModes({kMouseOff, cursorStyleEnd_, capability("sgr0"), capability("cnorm"),
                       capability("rmkx"), capability("rmcup")},
                      {capability("smcup"), capability("smkx"), kMouseOn});
    curs_set(0);
    redraw();
    wrefresh(stdscr);
    frame_.add(kMouseOn);
  }

  ~NcursesTerminal() override {
    restore();
    delscreen(screen_);
    if (out_ != stdout) std::fclose(out_);
  }

  void present(const ScreenModel& model) override {
    // After a hand-over the last picture stays as it is.
    if (handedOver_) return;
    if (suspended_) resume();
    followSize();
    const bool fit = fits();
    const ScreenSnapshot::Changes changes = shown_.takeUp(model, [&](int r, int c) {
      if (fit && !noticeShown_) drawCell(r, c);
    });
    // A screen that looks as it did (a clock rewritten with the same time)
    // costs no refresh.
    if (changes.cells || changes.cursor || noticeShown_ != !fit) show();
  }

  bool nextEvent(InputEvent& ev) override {
    if (suspended_) return false;
    if (takeContinued()) {
      // Drawn anew in full: the shell has had the screen meanwhile.
      FrameWriter::Frame frame(frame_);
      shapeSent_ = -1;
      curs_set(shown_.cursorVisible() ? 0 : 1);
      clearok(curscr, TRUE);
      redraw();
      show();
    }
    // A resize signalled while the program was not waiting in poll() would
    // otherwise wait for the next key to be seen.
    followSize();
    if (!decoder_.incomplete() && SteadyClock::now() - lastEmpty_ < std::chrono::microseconds(500))
      return decoder_.next(ev);
    wint_t wc = 0;
    int r;
    // Read ahead only so far: under a flood of mouse reports the rest waits
    // in the terminal rather than in memory.
    while (!decoder_.readAheadFull() && (r = wget_wch(stdscr, &wc)) != ERR) {
      // Not the library's own resize handling (the guard has its own handler,
      // see followSize), but resizeterm() in followSize queues this code for
      // the program all the same: it is no key, and fed to the decoder it
      // would cut off a sequence being read.
      if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
        show();
        continue;
      }
      int value = static_cast<int>(wc);
      if (r == KEY_CODE_YES) {
        auto plain = keysAlike_.find(value);
        if (plain != keysAlike_.end()) value = plain->second;
      }
      decoder_.feed({r == KEY_CODE_YES, value});
    }
    if (!decoder_.readAheadFull()) lastEmpty_ = SteadyClock::now();
    return decoder_.next(ev);
  }

  void waitForInput(double seconds) override {
    if (!(seconds > 0)) return;
    int ms = static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000));
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = suspended_ ? 0 : poll(&p, 1, ms);
    if (n == 0) lastEmpty_ = SteadyClock::now();
    if (!suspended_ && n > 0 && (p.revents & kGone)) {
      terminalLost();
    } else if (suspended_) {
      poll(nullptr, 0, ms);
    }
  }

  bool tooSmall() override {
    if (suspended_) return false;
    followSize();
    return !fits();
  }

  void handOver(const ScreenModel& model) override {
    if (suspended_) return;
    leaveShowing(model, false);
    // The program started next would get a terminal that has gone away (one
    // closed while the chain file was written, with hang-ups ignored): it is
    // looked for once more, right before the start.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & kGone)) terminalLost();
  }

  void endShowing(const ScreenModel& model) override { leaveShowing(model, true); }

  void restore() override {
    if (suspended_) return;
    frame_.add(kMouseOff);
    if (shapeSent_ >= 0) frame_.add(cursorStyleEnd_);
    shapeSent_ = -1;
    curs_set(1);
    endwin();
    std::fflush(stdout);
    leaveToShell();
    suspended_ = true;
  }

 private:
  static constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

  // The terminal has gone away: the program ends as on a hang-up.
  [[noreturn]] void terminalLost() {
    suspended_ = true;
    endOnLoss();
  }

  static bool fits() { return LINES >= kRows && COLS >= kCols; }

  // Back in the program's modes after restore().
  void resume() {
    suspended_ = false;
    backInProgram();
    clearok(curscr, TRUE);
    redraw();
    // Not gathered into one write: the first refresh after endwin() has the
    // library set the terminal's modes and ask its size through its own
    // descriptor, which must name the terminal then.
    wrefresh(stdscr);
    frame_.add(kMouseOn);
  }

  // Our modes off and the alternate screen left; then the shell's screen
  // goes up into its scroll-back and the last picture takes its place, the
  // cursor shown at its place for a program started next, or at the start of
  // the line below the picture for the shell's prompt after the end. All in
  // one write, so that the shell's screen never shows in between.
  void leaveShowing(const ScreenModel& model, bool promptBelow) {
    if (suspended_) return;
    const PictureCodes codes = pictureCodes();
    std::string out = kMouseOff;
    if (shapeSent_ >= 0) out += cursorStyleEnd_;
    out += codes.normal + capability("rmkx") + capability("rmcup");
    out += codes.moveTo(LINES, 1) + std::string(static_cast<size_t>(std::max(LINES, 0)), '\n');
    out += pictureBytes(model, colours_, LINES, COLS, codes);
    if (promptBelow && LINES >= 1) {
      // Below the last row the terminal has, a line feed scrolls the picture
      // up by a row.
      const int below = rowBelowPicture(model);
      out += below <= LINES ? codes.moveTo(below, 1) : codes.moveTo(LINES, 1) + "\r\n";
    }
    out += capability("cnorm");
    writeAll(STDOUT_FILENO, out.data(), out.size());
    leaveToShell();
    shapeSent_ = -1;
    suspended_ = true;
    handedOver_ = true;
  }

  // Takes up the terminal's size when it differs from what curses last saw:
  // where a change of size is handled. Its signal only ends a wait in poll()
  // (terminal_guard.h); the size is asked here, whenever the screen is
  // presented, input is read or the size is checked. Two resizes in quick
  // succession can leave curses a resize short; asking the terminal itself
  // makes sure the picture always follows.
  void followSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    if (ws.ws_row == LINES && ws.ws_col == COLS) return;
    resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    if (fits()) {
      noticeShown_ = false;
      redraw();
    }
    show();
  }

  // Brings the terminal up to date: the screen model, or the notice when
  // the terminal is too small for it, in one write.
  void show() {
    FrameWriter::Frame frame(frame_);
    if (!fits()) {
      showNotice();
      return;
    }
    if (noticeShown_) {
      noticeShown_ = false;
      redraw();
    }
    placeCursor();
    wrefresh(stdscr);
    sendCursorShape();
  }

  void redraw() {
    werase(stdscr);
    if (!fits()) return;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) drawCell(r, c);
  }

  void showNotice() {
    noticeShown_ = true;
    werase(stdscr);
    wattr_set(stdscr, A_NORMAL, pairOf(lookOf(Cell{}, colours_)), nullptr);
    const std::vector<std::string> lines = smallTerminalNotice(COLS, LINES);
    for (int r = 0; r < LINES && r < static_cast<int>(lines.size()); ++r)
      mvwaddnstr(stdscr, r, 0, lines[static_cast<size_t>(r)].c_str(), COLS);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    curs_set(0);
    wrefresh(stdscr);
  }

  short pairOf(const CellLook& look) {
    if (colours_ == 0) return 0;
    const int k = look.fg * 8 + look.bg;
    if (k == 0) return 0;
    if (!pairReady_[static_cast<size_t>(k)]) {
      init_pair(static_cast<short>(k), static_cast<short>(look.fg), static_cast<short>(look.bg));
      pairReady_[static_cast<size_t>(k)] = true;
    }
    return static_cast<short>(k);
  }

  void drawCell(int r, int c) {
    const Cell& cell = shown_.at(r, c);
    const CellLook look = lookOf(cell, colours_);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, pairOf(look), nullptr);
    // The lower right corner cannot take the cursor past it; the character
    // is drawn all the same.
    mvwadd_wch(stdscr, r - 1, c - 1, &cc);
  }

  void placeCursor() {
    if (!shown_.cursorVisible()) {
      curs_set(0);
      return;
    }
    curs_set(1);
    wmove(stdscr, shown_.cursorRow() - 1, shown_.cursorColumn() - 1);
  }

  // The cursor's shape through the terminal's cursor-style sequence, when it
  // has one; sent when it changes.
  void sendCursorShape() {
    if (!shown_.cursorVisible() || cursorStyle_.empty()) return;
    int p = cursorStyleParameter(cursorShapeOf(shown_.scanStart(), shown_.scanStop()));
    if (p == shapeSent_) return;
    frame_.add(tiparm(cursorStyle_.c_str(), p));
    shapeSent_ = p;
  }

  // The terminal's sequences for drawing a picture as plain text.
  PictureCodes pictureCodes() const {
    PictureCodes codes;
    codes.moveTo = [cup = capability("cup")](int row, int col) {
      return std::string(tiparm(cup.c_str(), row - 1, col - 1));
    };
    codes.look = [bold = capability("bold"), blink = capability("blink"),
                  reverse = capability("rev"), setaf = capability("setaf"),
                  setab = capability("setab"), colours = colours_](const CellLook& look) {
      std::string s =
          (look.bold ? bold : "") + (look.blink ? blink : "") + (look.reverse ? reverse : "");
      if (colours > 0) {
        // One at a time: each result lives in the library's one buffer.
        s += tiparm(setaf.c_str(), look.fg);
        s += tiparm(setab.c_str(), look.bg);
      }
      return s;
    };
    codes.normal = capability("sgr0") + capability("op");
    return codes;
  }

  SCREEN* screen_;
  FILE* out_;
  FrameWriter frame_;
  InputDecoder decoder_;
  std::unordered_map<int, int> keysAlike_;
  ScreenSnapshot shown_;  // what the terminal shows, or will once it is large enough
  std::array<bool, 128> pairReady_{};
  int colours_ = 0;  // 0 (none), 8 or 16
  std::string cursorStyle_, cursorStyleEnd_;
  int shapeSent_ = -1;
  bool noticeShown_ = false;
  bool suspended_ = false;
  bool handedOver_ = false;
  SteadyClock::time_point lastEmpty_{};
};

}  // namespace

std::unique_ptr<Terminal> openNcursesTerminal(std::string& problem) {
  const bool localeFound = std::setlocale(LC_ALL, "") != nullptr;
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    problem =
        "This program needs a UTF-8 locale to draw its screen, and the locale here is not "
        "one (its character set is " +
        std::string(codeset ? codeset : "unknown") + ")." +
        (localeFound ? "" : " The locale that LANG, LC_ALL or LC_CTYPE names is not installed.") +
        " Start it with one, for example with LANG=C.UTF-8 in front of the command.";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    problem = "This program needs a terminal for its screen and keyboard.";
    return nullptr;
  }
  // Ours before the library's: it leaves a signal alone that has a handler.
  prepareTerminalGuard();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    problem = "This program needs TERM to name the terminal type.";
    return nullptr;
  }
  if (std::string lack = terminalTypeProblem(term); !lack.empty()) {
    problem = "This program cannot use the terminal type \"" + std::string(term) +
              "\" (from TERM): " + lack + ".";
    return nullptr;
  }
  set_escdelay(kEscapeDelayMs);
  FILE* out = libraryOutput();
  SCREEN* screen = newterm(term, out, stdin);
  if (screen == nullptr) {
    if (out != stdout) std::fclose(out);
    problem = "This program cannot use the terminal type \"" + std::string(term) +
              "\" (from TERM): the terminal library refused it.";
    return nullptr;
  }
  set_term(screen);
  return std::make_unique<NcursesTerminal>(screen, out);
}

}  // namespace vx::rt
