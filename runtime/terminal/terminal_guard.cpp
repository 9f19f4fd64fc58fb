#include "runtime/terminal/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/aside_file.h"
#include "runtime/errors.h"
#include "runtime/write_all.h"

namespace vx::rt {

namespace {

// What a signal handler needs to leave the terminal as the shell had it;
// all set before the program counts as in its modes.
volatile sig_atomic_t gInProgramModes = 0;
char gLeave[1024];
size_t gLeaveLength = 0;
char gEnter[1024];
size_t gEnterLength = 0;
termios gShellModes, gProgramModes;
bool gHaveShellModes = false, gHaveProgramModes = false;
// Set when the program was stopped and continued.
volatile sig_atomic_t gContinued = 0;

// The signals whose default is to end the program (a crash among them): the
// terminal must not be left in the program's modes by any of them. The
// real-time signals end it too; the file-size signal is ignored while the
// program runs, so a file-size limit is a write error.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// A signal that ends the program: the terminal as the shell had it, with
// the bytes and modes prepared beforehand (all a handler may do), then the
// signal's own default course, so the status tells the signal.
extern "C" void leaveOnSignal(int sig) {
  const int savedErrno = errno;
  // A file being written aside under a name of its own is not left behind.
  removeAsideFileOnSignal();
  if (gInProgramModes) {
    gInProgramModes = 0;
    writeAll(STDOUT_FILENO, gLeave, gLeaveLength);
    if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  }
  // The handler was reset on entry, so the signal now takes its default
  // course (it is held until the handler returns).
  raise(sig);
  errno = savedErrno;
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped (the
// mouse reporting off too), and the program its modes when it continues.
extern "C" void stopOnSignal(int) {
  const int savedErrno = errno;
  const bool inProgram = gInProgramModes;
  if (inProgram) {
    writeAll(STDOUT_FILENO, gLeave, gLeaveLength);
    if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until continued
  struct sigaction sa {};
  sa.sa_handler = stopOnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (inProgram) {
    if (gHaveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
    writeAll(STDOUT_FILENO, gEnter, gEnterLength);
    gContinued = 1;
  }
  errno = savedErrno;
}

extern "C" void noteResize(int) {}

void installSignalHandlers() {
  struct sigaction old {};
  sigaction(SIGTSTP, nullptr, &old);
  if (old.sa_handler == SIG_DFL) {
    struct sigaction sa {};
    sa.sa_handler = stopOnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
  }
  auto leaveOn = [](int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    // A signal ignored since the start stays ignored, and one that already
    // has a handler (a sanitizer's, say) keeps it.
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return;
    struct sigaction sa {};
    sa.sa_handler = leaveOnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  };
  for (int sig : kEndingSignals) leaveOn(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) leaveOn(sig);
  // A change of size only ends a wait in poll() (which is never restarted;
  // other calls are); the size is then asked of the terminal itself. The
  // library's own handler would have it asked through the library's
  // descriptor, which names a memory file while a frame is gathered.
  sigaction(SIGWINCH, nullptr, &old);
  if (old.sa_handler == SIG_DFL) {
    struct sigaction sa {};
    sa.sa_handler = noteResize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
  }
}

void note(char* buffer, size_t size, size_t& length, const std::vector<std::string>& pieces) {
  length = 0;
  for (const std::string& s : pieces) {
    if (length + s.size() > size) continue;
    std::memcpy(buffer + length, s.data(), s.size());
    length += s.size();
  }
}

}  // namespace

void prepareTerminalGuard() {
  gHaveShellModes = tcgetattr(STDIN_FILENO, &gShellModes) == 0;
  installSignalHandlers();
}

void enterProgramModes(const std::vector<std::string>& leave,
                       const std::vector<std::string>& enter) {
  note(gLeave, sizeof gLeave, gLeaveLength, leave);
  note(gEnter, sizeof gEnter, gEnterLength, enter);
  gHaveProgramModes = tcgetattr(STDIN_FILENO, &gProgramModes) == 0;
  gInProgramModes = 1;
}

void leaveToShell() {
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
  gInProgramModes = 0;
}

void backInProgram() {
  gInProgramModes = 1;
}

bool takeContinued() {
  if (!gContinued) return false;
  gContinued = 0;
  return true;
}

void endOnLoss() {
  raise(SIGHUP);
  gInProgramModes = 0;
  throw ProgramExit{ProgramExit::How::ExitNow, kExitTerminalLost};
}

}  // namespace vx::rt
