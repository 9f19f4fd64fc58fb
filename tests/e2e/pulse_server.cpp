/*
 * Forks a pulseaudio child that keeps its home, runtime folder and socket under one fresh
 * temporary folder. The constructor blocks until the socket appears, and only then sets running_;
 * a failed mkdtemp, fork or exec leaves it false. The destructor uses pid_ and dir_ to undo
 * whatever was reached.
 */
#include "tests/e2e/pulse_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace vx::e2e {

namespace fs = std::filesystem;

PulseServer::PulseServer() {
  char tmpl[] = "/tmp/vx_pulse_XXXXXX";
  if (!mkdtemp(tmpl)) return;
  dir_ = tmpl;
  socket_ = dir_ + "/native";
  fs::create_directories(dir_ + "/run");
  const std::string home = "HOME=" + dir_, runtime = "XDG_RUNTIME_DIR=" + dir_ + "/run";
  const std::string protocol =
      "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
  pid_ = fork();
  if (pid_ == 0) {
    // Its complaints (no D-Bus, running as root) are of no interest here.
    if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    std::vector<std::string> args = {"pulseaudio",
                                     "-n",
                                     "--daemonize=no",
                                     "--exit-idle-time=-1",
                                     "--use-pid-file=no",
                                     "--system=no",
                                     "-L",
                                     protocol,
                                     "-L",
                                     "module-null-sink norewinds=1"};
    // These pointers lead into the strings of args, which must stay unchanged until the exec.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = {home, runtime, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    execvpe("pulseaudio", argv.data(), envp.data());
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
    _exit(127);
  }
  if (pid_ < 0) return;
  // Up once its socket is there.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // If time runs out, pid_ stays set, so the destructor still stops the child.
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(socket_)) {
      running_ = true;
      return;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child has been reaped, so its number may be reused and must not be signalled later.
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

PulseServer::~PulseServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits for the server to end before its folder is deleted.
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::map<std::string, std::string> PulseServer::clientEnvironment() const {
  return {{"PULSE_SERVER", "unix:" + socket_}, {"SDL_AUDIODRIVER", "pulseaudio"}};
}

}  // namespace vx::e2e
