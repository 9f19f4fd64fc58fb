#include "runtime/aside_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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

}  // namespace

AsideFile::AsideFile(const std::string& target, mode_t mode) : target_(target) {
  for (int attempt = 0; attempt < kAsideNames; ++attempt) {
    std::string candidate = target + ".new" + (attempt == 0 ? "" : uniqueSuffix(attempt));
    if (CheckedFile::createNew(candidate, file_, mode)) {
      path_ = candidate;
      return;
    }
  }
  throw fileError(EEXIST);
}

AsideFile::~AsideFile() {
  file_.closeQuietly();
  if (!renamed_) ::unlink(path_.c_str());
}

void AsideFile::renameOverTarget() {
  if (::rename(path_.c_str(), target_.c_str()) != 0) throw fileError(errno);
  renamed_ = true;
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
