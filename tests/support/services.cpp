/*
 * Finds the print scheduler and the sound server through environment variables and drives them
 * with command-line tools. Both fromEnvironment functions look up all their variables before
 * deciding. The printer calls run lpstat or lpadmin to its end through runCommand, while a
 * Recording keeps parec running as a child process that writes to a file, which samples() reads
 * back.
 */
#include "tests/support/services.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/tmux_session.h"

extern char** environ;

namespace vx::e2e {

namespace {

const char* const kHowToStart =
    " is not set: these tests need the print scheduler and the sound server that "
    "./test.sh starts; run them through tests/e2e/services/with_services.sh "
    "(for instance: tests/e2e/services/with_services.sh ctest --test-dir build -L e2e)";

// An empty value counts as unset. why is written only while it is empty, so over several calls it
// names the first variable that was missing.
std::optional<std::string> variable(const char* name, std::string& why) {
  const char* v = std::getenv(name);
  if (v && *v) return std::string(v);
  if (why.empty()) why = std::string(name) + kHowToStart;
  return std::nullopt;
}

// lpadmin lies in /usr/sbin, which a user's PATH may leave out.
std::string lpadmin() {
  return ::access("/usr/sbin/lpadmin", X_OK) == 0 ? "/usr/sbin/lpadmin" : "lpadmin";
}

}  // namespace

std::optional<PrintScheduler> PrintScheduler::fromEnvironment(std::string& why) {
  auto socket = variable("CUPS_SERVER", why);
  auto printer = variable("VX_TEST_PRINTER", why);
  auto jobs = variable("VX_TEST_PRINTER_JOBS", why);
  if (!socket || !printer || !jobs) return std::nullopt;
  PrintScheduler p;
  p.socket_ = *socket;
  p.printer_ = *printer;
  p.jobsFolder_ = *jobs;
  return p;
}

std::vector<int> PrintScheduler::jobs(const std::string& printer, const std::string& which) const {
  // One line a job, starting with its name: the printer's name, '-', the number.
  std::istringstream lines(runCommand({"lpstat", "-W", which, "-o", printer}));
  std::vector<int> ids;
  for (std::string line; std::getline(lines, line);) {
    // For the printer lab, a line starting with "lab-12 " gives 12, as atoi stops at the blank.
    // Other lines are skipped.
    const std::string prefix = printer + "-";
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    ids.push_back(std::atoi(line.c_str() + prefix.size()));
  }
  return ids;
}

std::optional<std::string> PrintScheduler::jobData(const std::string& folder, int id) {
  std::ifstream in(folder + "/job-" + std::to_string(id), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool PrintScheduler::addPrinter(const std::string& name, const std::string& folder) const {
  int status = -1;
  // After -p, -E enables the printer and lets it accept jobs; placed before -p it would ask for
  // encryption instead.
  runCommand({lpadmin(), "-p", name, "-E", "-v", "vxcapture:" + folder}, &status);
  return status == 0;
}

void PrintScheduler::removePrinter(const std::string& name) const {
  runCommand({lpadmin(), "-x", name});
}

std::optional<SoundServer> SoundServer::fromEnvironment(std::string& why) {
  auto server = variable("PULSE_SERVER", why);
  auto sink = variable("VX_TEST_SOUND_SINK", why);
  auto monitor = variable("VX_TEST_SOUND_MONITOR", why);
  auto pid = variable("VX_TEST_SOUND_SERVER_PID", why);
  if (!server || !sink || !monitor || !pid) return std::nullopt;
  return SoundServer{*server, *sink, *monitor, static_cast<pid_t>(std::atoi(pid->c_str()))};
}

Recording::Recording(const SoundServer& server, std::string file) : file_(std::move(file)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Small fragments, so that what is played arrives in the file at once.
  std::vector<std::string> args{"parec",
                                "--server=" + server.server,
                                "--device=" + server.monitor,
                                "--raw",
                                "--format=s16le",
                                "--rate=" + std::to_string(kRate),
                                "--channels=1",
                                "--latency-msec=20"};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int err = posix_spawnp(&pid, "parec", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // pid_ is still -1 and started_ false, so stop() and the destructor have nothing to do.
  if (err != 0) return;
  pid_ = pid;
  // A null sink with nobody listening renders ahead (seconds of silence),
  // and a program that starts playing meanwhile would wait for that. Once
  // the recording gets samples, the sink renders in small steps, as a sound
  // card plays.
  started_ = TmuxSession::waitUntil([&] {
    // parec has ended early and is reaped here. Forgetting its number keeps stop() from signalling
    // a process that may have taken it over; returning true merely ends the wait, and the check of
    // pid_ below turns started_ to false.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    std::error_code ec;
    // A tenth of a second of sound: 44100 / 10 * 2 = 8820 bytes, or 4410 samples. On an error
    // file_size returns the largest value, which would pass the comparison, hence the test of ec.
    return std::filesystem::file_size(file_, ec) >= kRate / 10 * 2 && !ec;
  });
  started_ = started_ && pid_ > 0;
}

Recording::~Recording() {
  stop();
}

// Asks parec to end with SIGINT and kills it if it has not ended within 5 seconds. Both ways reap
// the child, and pid_ = -1 makes a second call, such as the destructor's, do nothing.
void Recording::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGINT);
  bool ended =
      TmuxSession::waitUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5.0);
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

std::vector<int16_t> Recording::samples() const {
  std::ifstream in(file_, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  rt::ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Halving drops an odd last byte, which a read during the recording may meet: 8821 bytes give
  // 4410 samples.
  std::vector<int16_t> s(bytes.size() / 2);
  for (auto& v : s) v = r.i16();
  return s;
}

}  // namespace vx::e2e
