// A folder on a disk that fills up, for tests of what the programs do when
// a write fails for want of space. Run as root, the test mounts a tmpfs of
// its own on the folder (in a mount namespace of the test process, so that
// the mount goes away with the process whatever happens; it is also
// unmounted when the object goes). Otherwise, or when asked, "full" is a
// limit on the size of every file the process writes (RLIMIT_FSIZE), with
// SIGXFSZ ignored so that a write past it fails instead of ending the test.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>

namespace vx::testing {

// Moves the test process into a mount namespace of its own, once, in which
// no mount is shared with the rest of the machine; false where it cannot
// (only root can).
bool ownMountNamespace();

class SmallDisk {
 public:
  enum class Kind { FileSystem, FileSizeLimit };

  // Mounts a disk of the given size on an existing folder; when the folder
  // is the current one, the current folder is then the disk.
  explicit SmallDisk(const std::filesystem::path& folder, Kind wanted = Kind::FileSystem,
                     size_t size = 1 << 20);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  Kind kind() const { return kind_; }
  // From now on about `bytes` more may be written: on the file system, in
  // all (it counts in whole pages); with the size limit, in each file,
  // counted from its start (write what the test needs before this).
  void leaveRoom(size_t bytes);

 private:
  std::filesystem::path folder_;
  Kind kind_ = Kind::FileSizeLimit;
  bool limited_ = false;
  rlimit oldLimit_{};
  struct sigaction oldAction_ {};
};

}  // namespace vx::testing
