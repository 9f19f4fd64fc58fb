#include "runtime/aside_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vx::rt {

namespace {

// Names tried for the aside file before the attempt is given up.
constexpr int kAsideNames = 16;
// Links followed before a name counts as a loop, as the system counts.
constexpr int kMostLinks = 40;

// A suffix that another program is unlikely to have chosen: the process,
// the time and the attempt. Clashes are harmless, the next one is tried.
std::string uniqueSuffix(int attempt) {
  auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t mix = (static_cast<uint64_t>(::getpid()) << 32) ^ ticks ^
                 (static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull);
  char text[24];
  std::snprintf(text, sizeof text, ".%08x",
                static_cast<unsigned>((mix ^ (mix >> 32)) & 0xFFFFFFFF));
  return text;
}

// The fresh name the ending-signal handlers remove: prepared before the
// file takes it, so that a handler only has to unlink it.
char gFreshName[4096];
volatile sig_atomic_t gFreshNameSet = 0;

void armSignalRemoval(const std::string& path) {
  gFreshNameSet = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof gFreshName) return;  // too long to note: left to the destructor
  std::memcpy(gFreshName, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gFreshNameSet = 1;
}

void disarmSignalRemoval() {
  gFreshNameSet = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Holds every signal back for a moment, so that a name is taken or given up
// together with the note of it for the handlers.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~HoldSignals() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t old_;
};

std::string freshName(const std::string& target, int attempt) {
  return target + ".new" + (attempt == 0 ? "" : uniqueSuffix(attempt));
}

// The folder that holds a path.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives an unnamed file the name, as a further link to it; false when the
// name is taken.
bool linkUnnamed(int fd, const std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc the descriptor itself is linked, where that is allowed.
  if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0 &&
      ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
    return true;
  if (errno == EEXIST) return false;
  throw fileError(errno);
}

}  // namespace

AsideFile::AsideFile(const std::string& target, mode_t mode) : target_(target) {
  if (CheckedFile::createUnnamed(folderOf(target), file_, mode)) {
    unnamed_ = true;
    return;
  }
  for (int attempt = 0; attempt < kAsideNames; ++attempt) {
    const std::string candidate = freshName(target, attempt);
    HoldSignals hold;
    if (CheckedFile::createNew(candidate, file_, mode)) {
      path_ = candidate;
      armSignalRemoval(path_);
      return;
    }
  }
  throw fileError(EEXIST);
}

AsideFile::~AsideFile() {
  file_.closeQuietly();
  if (!renamed_ && !path_.empty()) {
    HoldSignals hold;
    ::unlink(path_.c_str());
    disarmSignalRemoval();
  }
}

void AsideFile::finish() {
  if (unnamed_) {
    file_.flush();
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == kAsideNames) throw fileError(EEXIST);
      const std::string candidate = freshName(target_, attempt);
      HoldSignals hold;
      if (linkUnnamed(file_.fd(), candidate)) {
        path_ = candidate;
        armSignalRemoval(path_);
      }
    }
  }
  file_.close();
}

void AsideFile::renameOverTarget() {
  HoldSignals hold;
  if (::rename(path_.c_str(), target_.c_str()) != 0) throw fileError(errno);
  // The fresh name may be anyone's again.
  renamed_ = true;
  disarmSignalRemoval();
}

void removeAsideFileOnSignal() noexcept {
  if (gFreshNameSet) ::unlink(gFreshName);
}

std::string followLinks(const std::string& name) {
  std::string path = name;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (links == kMostLinks) throw fileError(ELOOP);
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) throw fileError(errno);
    if (static_cast<size_t>(n) >= text.size()) throw fileError(ENAMETOOLONG);
    std::string link(text.data(), static_cast<size_t>(n));
    // A relative link is taken from the folder that holds it.
    size_t slash = path.rfind('/');
    if (link.empty() || link[0] == '/' || slash == std::string::npos)
      path = link;
    else
      path = path.substr(0, slash + 1) + link;
  }
}

}  // namespace vx::rt
