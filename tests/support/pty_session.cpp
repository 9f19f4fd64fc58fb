/*
 * Runs a program under a pseudo terminal and feeds what it prints to libvterm, whose callbacks
 * keep the cursor, mouse and screen state up to date. Nothing happens in the background: output is
 * read, and the program's end noticed, only inside waitUntil() and the two waits built on it. The
 * state and screen text are therefore as fresh as the last wait. start() has to come before them,
 * and is meant for one program per object.
 */
#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "runtime/cp437.h"

namespace vx::e2e {

// Static functions of the form libvterm calls; user is the PtySession given at registration. The
// casts in prop() need the session's enums to keep libvterm's numbers.
struct PtyCallbacks {
  static int prop(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<PtySession*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        s->visible_ = val->boolean;
        break;
      case VTERM_PROP_CURSORBLINK:
        s->blink_ = val->boolean;
        break;
      case VTERM_PROP_ALTSCREEN:
        s->alt_ = val->boolean;
        break;
      case VTERM_PROP_CURSORSHAPE:
        s->shape_ = static_cast<PtySession::CursorShape>(val->number);
        break;
      case VTERM_PROP_MOUSE:
        s->mouse_ = static_cast<PtySession::MouseMode>(val->number);
        break;
      default:
        break;
    }
    return 1;
  }
  static int move(VTermPos pos, VTermPos, int visible, void* user) {
    auto* s = static_cast<PtySession*>(user);
    // libvterm counts from 0, the session from 1.
    s->curRow_ = pos.row + 1;
    s->curCol_ = pos.col + 1;
    (void)visible;
    return 1;
  }
  static void output(const char* bytes, size_t len, void* user) {
    // The terminal's answers to the program's queries.
    auto* s = static_cast<PtySession*>(user);
    // Runs inside vterm_input_write(), so a query is answered while readSome() is still handling
    // the output that held it.
    s->send(std::string(bytes, len));
  }
};

namespace {
// Filled by position, so the order must follow libvterm's struct. libvterm keeps the pointer,
// which is why this outlives every session.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, PtyCallbacks::move, PtyCallbacks::prop, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PtySession::PtySession(int cols, int rows) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // libvterm holds on to this pointer, so the object has to stay at its address.
  vterm_output_set_callback(vt_, PtyCallbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this, libvterm would ignore a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // Once status_ is set the child has been reaped and its pid may belong to another process, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void PtySession::start(const std::string& path, const std::vector<std::string>& args,
                       const std::string& folder, const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> vars{
      {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TERM", "xterm-256color"}};
  // Entries of the caller replace the defaults of the same name.
  for (const auto& [k, v] : env) vars[k] = v;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  startedAt_ = std::chrono::steady_clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // 126 tells a folder that could not be entered from 127, a program that could not be run. A
    // relative path is looked up from the new folder.
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const auto& [k, v] : vars) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // Reads and writes on the terminal now return EAGAIN instead of blocking, which send() expects.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtySession::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    // EAGAIN means the terminal's input buffer is full; the rest is tried again until the program
    // has read some.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtySession::closeTerminal() {
  if (master_ >= 0) close(master_);
  // From here on send() does nothing and readSome() only sleeps.
  master_ = -1;
}

bool PtySession::readSome(int timeoutMs) {
  if (master_ < 0) {
    // Nothing more to read: only the program's end is waited for.
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[8192];
  ssize_t n = read(master_, buf, sizeof buf);
  // Also the way out once the program's side is closed, when Linux reports EIO.
  if (n <= 0) return false;
  output_.append(buf, static_cast<size_t>(n));
  vterm_input_write(vt_, buf, static_cast<size_t>(n));
  // Called after the bytes are interpreted, so the callback sees the updated screen.
  if (onOutput_) onOutput_();
  return true;
}

bool PtySession::waitUntil(const std::function<bool()>& cond, double timeout) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  for (;;) {
    // Takes in all output that is ready first, so the condition is judged on the newest screen,
    // even with a timeout of 0.
    while (readSome(0)) {
    }
    if (cond()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits in steps of at most 20 ms, so that a condition not tied to output is tested again
    // soon. The child is reaped once, in a step without output; death by SIGKILL gives 128 + 9 =
    // 137.
    if (!readSome(static_cast<int>(std::min<long>(left.count(), 20))) && !status_) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_)
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
  }
}

bool PtySession::waitForText(const std::string& text, double timeout) {
  // Rows are joined by line feeds, so text that wraps onto the next row is not found.
  return waitUntil([&] { return screenText().find(text) != std::string::npos; }, timeout);
}

std::optional<int> PtySession::waitForExit(double timeout) {
  waitUntil([&] { return status_.has_value(); }, timeout);
  return status_;
}

std::string PtySession::row(int r) {
  std::string s;
  for (int c = 0; c < cols_; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
    // A cell never written holds 0 and counts as a blank.
    s += cell.chars[0] ? rt::utf8Of(cell.chars[0]) : std::string(" ");
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string PtySession::screenText() {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += row(r) + "\n";
  return s;
}

PtySession::CellInfo PtySession::cell(int r, int c) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
  CellInfo info;
  info.ch = cell.chars[0];
  info.blink = cell.attrs.blink;
  info.bold = cell.attrs.bold;
  // Default and direct RGB colours both leave -1.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
    info.fg = cell.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
    info.bg = cell.bg.indexed.idx;
  return info;
}

}  // namespace vx::e2e
