/*
 * Makes writes run out of space in one of two ways. The constructor tries to mount a tmpfs and
 * otherwise leaves kind_ at FileSizeLimit; leaveRoom() then fills the mount or lowers the
 * process's limit, as kind_ says. The destructor puts back the limit and signal action, or
 * unmounts.
 */
#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace vx::testing {

namespace fs = std::filesystem;

namespace {

bool isCurrentFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::equivalent(folder, fs::current_path(ec), ec);
}

}  // namespace

bool ownMountNamespace() {
  static const bool done = [] {
    if (::geteuid() != 0) return false;
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // The new namespace starts with copies of the mounts that may still pass changes on to the old
    // one; making them private stops that.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return done;
}

SmallDisk::SmallDisk(const fs::path& folder, Kind wanted, size_t size) : folder_(folder) {
  std::string options = "size=" + std::to_string(size) + ",mode=0755";
  if (wanted == Kind::FileSystem && ownMountNamespace() &&
      ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    kind_ = Kind::FileSystem;
    // The current folder was the one under the mount; it is the disk now.
    if (isCurrentFolder(folder)) fs::current_path(folder);
  }
}

SmallDisk::~SmallDisk() {
  if (limited_) {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  if (kind_ == Kind::FileSystem) {
    // Asked before unmounting, because afterwards the path names the folder underneath, no longer
    // the current one.
    bool inside = isCurrentFolder(folder_);
    // Detached: it goes as soon as nothing uses it, even if a program the
    // test started still runs in it.
    ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (inside) fs::current_path(folder_, ec);
  }
}

void SmallDisk::leaveRoom(size_t bytes) {
  if (kind_ == Kind::FileSizeLimit) {
    // Saved on the first call only, or a second call would take the lowered limit for the old one.
    if (!limited_) {
      ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(SIGXFSZ, &ignore, &oldAction_);
      limited_ = true;
    }
    rlimit limit = oldLimit_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return;
  }
  // A filler takes all the space but the room asked for.
  struct statvfs vfs {};
  if (::statvfs(folder_.c_str(), &vfs) != 0) return;
  uint64_t free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  // With 1048576 bytes free and 4096 asked for, fill is 1044480: 15 whole blocks of 65536, then
  // one of 61440.
  uint64_t fill = free > bytes ? free - bytes : 0;
  std::string filler = (folder_ / ".filler").string();
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::vector<char> block(64 * 1024, 'f');
  while (fill > 0) {
    size_t n = fill < block.size() ? static_cast<size_t>(fill) : block.size();
    ssize_t w = ::write(fd, block.data(), n);
    if (w <= 0) break;
    fill -= static_cast<uint64_t>(w);
  }
  ::close(fd);
}

}  // namespace vx::testing
