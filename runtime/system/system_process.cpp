/*
 * Copies the arguments and the signal state at construction, and uses both later to describe this
 * program or start another in its place.
 */
#include "runtime/system/system_process.h"

#include <unistd.h>

#include <climits>

namespace vx::rt {

SystemProcess::SystemProcess(int argc, char** argv) : startSignals_(SignalState::current()) {
  for (int i = 0; i < argc; ++i) argv_.emplace_back(argv[i] ? argv[i] : "");
}

std::string SystemProcess::commandLine() {
  std::string s;
  // Each argument gets a leading blank: "a" and "b" give " a b".
  for (size_t i = 1; i < argv_.size(); ++i) s += " " + argv_[i];
  return s;
}

std::string SystemProcess::programPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink() adds no terminating zero, so the length is passed.
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv_.empty() ? std::string() : argv_[0];
}

bool SystemProcess::start(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers lead into words, which must not change before execv().
  for (auto& w : words) cargv.push_back(w.data());
  cargv.push_back(nullptr);
  const SignalState running = SignalState::current();
  startSignals_.apply();
  execv(path.c_str(), cargv.data());
  // Reached only when execv() failed: this program goes on with its own handling.
  running.apply();
  return false;
}

}  // namespace vx::rt
