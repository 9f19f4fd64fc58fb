/*
 * Runs a program under a tmux server of its own, so that a test can type to it, read its screen
 * and learn how it ended. The constructor makes a run folder and a control folder; start() writes
 * a tmux configuration and a shell script into the second and launches them. Keys and screen
 * queries then go through tmux(), while the script reports through the files pid, stty and status.
 * The waiting methods poll those files or the screen with waitUntil().
 */
#include "tests/support/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_command.h"

namespace vx::e2e {

namespace fs = std::filesystem;

namespace {

// Makes one shell word of s. A quote cannot be escaped inside single quotes, so it closes them,
// adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void copyExecutable(const std::string& from, const std::string& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::replace);
}

}  // namespace

std::string TmuxSession::binDir() {
  return VX_E2E_BIN_DIR;
}
std::string TmuxSession::standInFile() {
  return VX_E2E_STANDIN;
}

std::string TmuxSession::probeFile() {
  return VX_E2E_PROBE;
}

TmuxSession::TmuxSession(const std::string& folderName) {
  // mkdtemp replaces the Xs in place, so it needs a writable string, which then holds the real
  // path.
  std::string base = (fs::temp_directory_path() / "vx-e2e-XXXXXX").string();
  if (!mkdtemp(base.data())) throw std::runtime_error("cannot make a scratch folder");
  scratch_ = base;
  runDir_ = scratch_ + "/" + folderName;
  ctlDir_ = scratch_ + "/ctl";
  fs::create_directory(runDir_);
  fs::create_directory(ctlDir_);
  // A socket in the scratch folder keeps this server apart from the user's own tmux and from other
  // sessions.
  socket_ = ctlDir_ + "/tmux";
}

TmuxSession::~TmuxSession() {
  // programPid() would wait for a missing pid file, so the file is looked for first. After
  // closeTerminal() started_ is false and this block is skipped.
  if (started_) {
    // A program still running when the test is over is ended with it.
    if (!ended() && fs::exists(ctlDir_ + "/pid")) kill(static_cast<pid_t>(programPid()), SIGKILL);
    tmux({"kill-server"});
  }
  std::error_code ec;
  // VX_E2E_KEEP keeps the folder whenever it is set, even to an empty value.
  if (!std::getenv("VX_E2E_KEEP")) fs::remove_all(scratch_, ec);
}

void TmuxSession::addProgram(const std::string& name) {
  copyExecutable(binDir() + "/" + name, runDir_ + "/" + name);
}

void TmuxSession::addStandIn(const std::string& name, bool hold) {
  copyExecutable(standInFile(), runDir_ + "/" + name);
  if (hold) writeFile(name + ".HOLD", "");
}

void TmuxSession::keepStandInQuiet(const std::string& name) {
  writeFile(name + ".QUIET", "");
}

void TmuxSession::releaseStandIn(const std::string& name) {
  writeFile(name + ".GO", "");
}

void TmuxSession::addProbe(const std::string& name) {
  copyExecutable(probeFile(), runDir_ + "/" + name);
}

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

bool TmuxSession::alternateScreenOn() const {
  std::string s = tmux({"display", "-p", "-t", "e2e", "#{alternate_on}"});
  return !s.empty() && s[0] == '1';
}

void TmuxSession::writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(runDir_ + "/" + name, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::optional<std::string> TmuxSession::readFile(const std::string& name) const {
  return slurp(runDir_ + "/" + name);
}

bool TmuxSession::fileExists(const std::string& name) const {
  return fs::exists(runDir_ + "/" + name);
}

std::string TmuxSession::tmux(const std::vector<std::string>& args, int* status) const {
  std::vector<std::string> argv{"tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv, status);
}

void TmuxSession::start(const std::string& program, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) {
  if (started_) throw std::logic_error("one program per session");
  std::map<std::string, std::string> vars{
      {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TERM", "tmux-256color"}};
  for (const auto& [k, v] : env) vars[k] = v;
  {
    std::ofstream conf(ctlDir_ + "/tmux.conf");
    conf << "set -g status off\n"
            "set -g default-terminal tmux-256color\n"
            "set -g remain-on-exit on\n"
            "set -g history-limit 0\n"
            "set -g default-size "
         << startCols_ << "x" << startRows_ << "\n";
  }
  {
    // The shell stays to note how the program ended and the terminal's modes
    // after it; it catches the keyboard's signals so that it outlives the
    // program, and its subshell notes its process number, then becomes the
    // program. A hang-up ends them both.
    std::ofstream sh(ctlDir_ + "/run.sh");
    // No core files from the signals the tests send.
    sh << "#!/bin/sh\ntrap : INT QUIT\nulimit -c 0\ncd " << shellQuote(runDir_) << " || exit 1\n";
    // Goes in unquoted, so the shell interprets it, in the run folder.
    if (!shellLine_.empty()) sh << shellLine_ << "\n";
    // The renaming means that whoever sees pid finds the whole number in it. exec keeps the
    // process number, through env as well, so it is the program's own. The word program only fills
    // $0; the command starts at env.
    sh << "sh -c 'echo $$ > " << ctlDir_ << "/pid.tmp; mv " << ctlDir_ << "/pid.tmp " << ctlDir_
       << "/pid; exec \"$@\"' program env";
    // env needs its options before the assignments, and those before the command.
    for (const auto& o : envOptions_) sh << " " << shellQuote(o);
    for (const auto& [k, v] : vars) sh << " " << shellQuote(k + "=" + v);
    sh << " ./" << shellQuote(program);
    for (const auto& a : args) sh << " " << shellQuote(a);
    // $? is read first, before another command replaces it. status gets its final name last, so
    // once ended() is true the stty file is complete as well.
    sh << "\necho $? > " << ctlDir_ << "/status.tmp\nstty -a > " << ctlDir_ << "/stty 2>&1\n"
       << "mv " << ctlDir_ << "/status.tmp " << ctlDir_
       << "/status\n"
       // The pane stays as the program left it, for the screen to be read.
       << "exec sleep 2147483647\n";
  }
  fs::permissions(ctlDir_ + "/run.sh", fs::perms::owner_all, fs::perm_options::replace);
  int st = 0;
  tmux({"-f", ctlDir_ + "/tmux.conf", "new-session", "-d", "-x", std::to_string(startCols_), "-y",
        std::to_string(startRows_), "-s", "e2e", ctlDir_ + "/run.sh"},
       &st);
  if (st != 0) throw std::runtime_error("tmux would not start");
  started_ = true;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys", "-t", "e2e"};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

// With -l a text such as Enter is typed as letters, not taken for the key.
void TmuxSession::type(const std::string& text) {
  tmux({"send-keys", "-t", "e2e", "-l", text});
}

void TmuxSession::sendBytes(const std::string& bytes) {
  std::vector<std::string> args{"send-keys", "-t", "e2e", "-H"};
  char hex[3];
  // As a signed char, a byte such as e9 would be widened to ffffffe9 and cut to ff in the buffer.
  for (unsigned char c : bytes) {
    snprintf(hex, sizeof hex, "%02x", c);
    args.emplace_back(hex);
  }
  tmux(args);
}

void TmuxSession::pasteBytes(const std::string& bytes) {
  const std::string file = ctlDir_ + "/paste";
  {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << bytes;
  }
  tmux({"load-buffer", "-b", "paste", file});
  // -r keeps line feeds, which tmux would otherwise send as carriage returns; -d deletes the
  // buffer after use.
  tmux({"paste-buffer", "-b", "paste", "-d", "-r", "-t", "e2e"});
}

// Builds an SGR mouse report: button 0 pressed at column 5, row 3 is ESC [<0;5;3M, and its release
// ends in m.
void TmuxSession::sendMouse(int button, int col, int row, bool press) {
  sendBytes("\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
            std::to_string(row) + (press ? "M" : "m"));
}

// Waits for the script to note the number, up to waitUntil()'s default timeout; 0 means there was
// no file to read.
int TmuxSession::programPid() const {
  waitUntil([&] { return fs::exists(ctlDir_ + "/pid"); });
  auto pid = slurp(ctlDir_ + "/pid");
  return pid ? std::stoi(*pid) : 0;
}

double TmuxSession::programCpuSeconds() const {
  // The first field is the time spent on the CPU in nanoseconds; ns stays 0 when the file cannot
  // be read.
  std::ifstream f("/proc/" + std::to_string(programPid()) + "/schedstat");
  double ns = 0;
  f >> ns;
  return ns / 1e9;
}

void TmuxSession::closeTerminal() {
  if (started_) tmux({"kill-server"});
  started_ = false;
}

void TmuxSession::signalProgram(int sig) {
  // 0 must not reach kill(), which would then signal the test's own process group.
  if (int pid = programPid()) kill(static_cast<pid_t>(pid), sig);
}

std::vector<std::string> TmuxSession::screen() const {
  std::string text = tmux({"capture-pane", "-p", "-t", "e2e"});
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
  }
  // Makes it 25 rows whatever the pane's height, adding empty ones or cutting the rest; row()
  // relies on this when it indexes.
  rows.resize(25);
  return rows;
}

std::string TmuxSession::row(int r) const {
  auto rows = screen();
  return r >= 1 && r <= 25 ? rows[static_cast<size_t>(r - 1)] : std::string();
}

std::string TmuxSession::screenText() const {
  std::string s;
  for (const auto& r : screen()) s += r + "\n";
  return s;
}

std::string TmuxSession::screenWithAttributes() const {
  return tmux({"capture-pane", "-p", "-e", "-t", "e2e"});
}

TmuxSession::Cursor TmuxSession::cursor() const {
  std::istringstream in(
      tmux({"display", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
  Cursor c;
  int flag = 0;
  in >> c.col >> c.row >> flag;
  // tmux counts columns and rows from 0, Cursor from 1.
  ++c.col;
  ++c.row;
  c.visible = flag != 0;
  return c;
}

std::pair<int, int> TmuxSession::paneSize() const {
  std::istringstream in(tmux({"display", "-p", "-t", "e2e", "#{pane_width} #{pane_height}"}));
  std::pair<int, int> size{0, 0};
  in >> size.first >> size.second;
  return size;
}

bool TmuxSession::mouseReportingOn() const {
  std::string s = tmux({"display", "-p", "-t", "e2e", "#{mouse_any_flag}"});
  return !s.empty() && s[0] == '1';
}

bool TmuxSession::keypadModeOn() const {
  std::string s = tmux({"display", "-p", "-t", "e2e", "#{keypad_flag}#{keypad_cursor_flag}"});
  return s.find('1') != std::string::npos;
}

// Tests cond before the clock, so even a timeout of 0 gives it one try. A slow cond is not
// interrupted and may overrun the timeout.
bool TmuxSession::waitUntil(const std::function<bool()>& cond, double timeout) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TmuxSession::waitForText(const std::string& text, double timeout) const {
  return waitUntil([&] { return screenText().find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::waitForRow(int r, const std::string& text, double timeout) const {
  return waitUntil([&] { return row(r).find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::waitAnswering(const std::function<bool()>& done,
                                const std::vector<Prompt>& prompts, double timeout) {
  // Which prompts the last look found on the screen. Keys go out when a prompt appears, not again
  // at each look while it stays; it must be gone at one look before it is answered anew.
  std::vector<bool> shown(prompts.size(), false);
  return waitUntil(
      [&] {
        if (done()) return true;
        std::string text = screenText();
        for (size_t i = 0; i < prompts.size(); ++i) {
          bool now = text.find(prompts[i].text) != std::string::npos;
          if (now && !shown[i]) sendKeys(prompts[i].keys);
          shown[i] = now;
        }
        return false;
      },
      timeout);
}

bool TmuxSession::ended() const {
  return fs::exists(ctlDir_ + "/status");
}

std::optional<int> TmuxSession::waitForExit(double timeout) const {
  if (!waitUntil([&] { return ended(); }, timeout)) return std::nullopt;
  auto s = slurp(ctlDir_ + "/status");
  // This is the shell's $?, so a program ended by a signal gives 128 plus the signal's number: 137
  // for SIGKILL.
  return s ? std::optional<int>(std::stoi(*s)) : std::nullopt;
}

std::string TmuxSession::sttyAfterExit() const {
  return slurp(ctlDir_ + "/stty").value_or("");
}

std::optional<StandInRecord> TmuxSession::waitForStandIn(const std::string& name,
                                                         double timeout) const {
  std::string args = runDir_ + "/" + name + ".ARGS";
  // Only ARGS is waited for; the others are read once after it. A missing CHAIN stays nullopt,
  // while a missing STATE or FDS becomes empty text.
  if (!waitUntil([&] { return fs::exists(args); }, timeout)) return std::nullopt;
  StandInRecord rec;
  std::istringstream in(slurp(args).value_or(""));
  std::string line;
  while (std::getline(in, line)) rec.args.push_back(line);
  rec.chain = slurp(runDir_ + "/" + name + ".CHAIN");
  rec.state = slurp(runDir_ + "/" + name + ".STATE").value_or("");
  rec.fds = slurp(runDir_ + "/" + name + ".FDS").value_or("");
  return rec;
}

std::string describeScreen(const TmuxSession& s) {
  return "screen:\n" + s.screenText();
}

}  // namespace vx::e2e
