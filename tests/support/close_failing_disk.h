// A folder on a file system that reports a full disk only when a file is
// closed, as network file systems do: the test run's own FUSE file system,
// served from memory by a thread of the test. Writes to an open file reach
// the file only when it is closed; once closes fail, every close of a file
// that was written fails with "no space" and the writes are lost, so the
// file keeps what it held. The file system can make no unnamed file
// (O_TMPFILE) and reserves no space ahead (fallocate), like many such file
// systems. One flat folder of plain files.
//
// Mounting needs root and the FUSE device; the test process gets a mount
// namespace of its own for it (see SmallDisk), and the mount goes with the
// object.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vx::testing {

class CloseFailingDisk {
 public:
  // Mounts the file system on an existing, empty folder; when the folder is
  // the current one, the current folder is then the new file system.
  explicit CloseFailingDisk(const std::filesystem::path& folder);
  ~CloseFailingDisk();
  CloseFailingDisk(const CloseFailingDisk&) = delete;
  CloseFailingDisk& operator=(const CloseFailingDisk&) = delete;

  // False when it could not be mounted (not root, no FUSE); `why` says why.
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // From now on, the close of every file that was written fails.
  void failCloses() { failing_ = true; }

  struct Node;

 private:
  void serve();
  void handle(const char* request, size_t size);

  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<bool> failing_{false};
  std::thread server_;
  // The files by name, the open files by handle.
  std::map<std::string, std::shared_ptr<Node>> files_;
  std::map<uint64_t, std::shared_ptr<Node>> nodes_;
  struct Handle {
    std::shared_ptr<Node> node;
    bool wrote = false;
  };
  std::map<uint64_t, Handle> handles_;
  uint64_t nextNode_ = 2, nextHandle_ = 1;
};

}  // namespace vx::testing
