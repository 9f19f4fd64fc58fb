/*
 * Serves a small FUSE file system out of memory, speaking the kernel's protocol directly on
 * /dev/fuse. The constructor mounts it and starts one thread, which reads a request and passes it
 * to handle() before it reads the next. That thread alone touches the file, node and handle maps,
 * so they need no lock; the test's thread steers it through the atomic failing_ flag and the stop
 * pipe. Writes gather in a node's pending contents, and FUSE_FLUSH, sent at each close of a
 * descriptor, decides whether they become the file's data.
 */
#include "tests/support/close_failing_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "tests/support/small_disk.h"

namespace vx::testing {

namespace fs = std::filesystem;

// pending is empty until the file is opened for writing or written to, and again after a flush. It
// belongs to the node and not to a handle, so all open handles see and change the same unsaved
// contents.
struct CloseFailingDisk::Node {
  uint64_t id = 0;
  std::string data;                    // what the file holds
  std::optional<std::string> pending;  // what its open files made of it since
  mode_t mode = S_IFREG | 0644;
  std::string& current() { return pending ? *pending : data; }
};

namespace {

// Requests are read whole: the largest write and its header fit.
constexpr uint32_t kMaxWrite = 128 * 1024;
// The device refuses a read whose buffer could not take a whole request, so this must stay above
// kMaxWrite, the limit that FUSE_INIT announces: 128 KiB + 64 KiB = 192 KiB.
constexpr size_t kRequestBytes = kMaxWrite + 64 * 1024;

void fillAttr(fuse_attr& a, uint64_t ino, uint64_t size, mode_t mode) {
  a = {};
  a.ino = ino;
  a.size = size;
  // Counted in units of 512 bytes, rounded up: 513 bytes give 1024 / 512 = 2 blocks, 0 bytes give
  // 0.
  a.blocks = (size + 511) / 512;
  a.mode = mode;
  a.nlink = S_ISDIR(mode) ? 2 : 1;
  a.blksize = 4096;
}

}  // namespace

CloseFailingDisk::CloseFailingDisk(const fs::path& folder) : folder_(folder) {
  if (!ownMountNamespace()) {
    why_ = "mounting a file system needs root";
    return;
  }
  fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    why_ = std::string("no FUSE device: ") + std::strerror(errno);
    return;
  }
  // rootmode is read as octal: 40000 is S_IFDIR, the directory type.
  const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
  if (::mount("vxclosefail", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why_ = std::string("FUSE would not mount: ") + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
  mounted_ = true;
  // The thread has to run before the comparison below: looking at the folder now asks the new file
  // system, and without a server that call would wait for its answer forever.
  server_ = std::thread([this] { serve(); });
  std::error_code ec;
  // The current folder was the one under the mount; it is the new one now.
  if (fs::equivalent(folder, fs::current_path(ec), ec)) fs::current_path(folder);
}

CloseFailingDisk::~CloseFailingDisk() {
  if (!mounted_) return;
  std::error_code ec;
  // Asked while the mount is in place and the server still answers; after the unmount the same
  // path names the folder underneath.
  const bool inside = fs::equivalent(folder_, fs::current_path(ec), ec);
  ::umount2(folder_.c_str(), MNT_DETACH);
  // Going by path leads out of the detached file system into the plain folder that the mount
  // covered.
  if (inside) fs::current_path(folder_, ec);
  (void)!::write(stop_[1], "x", 1);
  // The byte in the pipe ends the poll in serve(). The descriptors are closed only after the join,
  // since the thread uses them until then.
  server_.join();
  ::close(fd_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

void CloseFailingDisk::serve() {
  std::vector<char> request(kRequestBytes);
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before the device, so a stop wins over requests still queued.
    if (fds[1].revents) return;
    const ssize_t n = ::read(fd_, request.data(), request.size());
    // ENOENT means the request was withdrawn before it could be read; others may still follow.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
    if (n <= 0) return;  // unmounted
    handle(request.data(), static_cast<size_t>(n));
  }
}

void CloseFailingDisk::handle(const char* request, size_t size) {
  fuse_in_header in;
  std::memcpy(&in, request, sizeof in);
  const char* arg = request + sizeof in;
  const size_t argSize = size - sizeof in;
  // An error reply is the header alone, with the errno negated; unique pairs the answer with its
  // request. The 8-byte result of a write gives len 16 + 8 = 24, while ENOENT gives len 16 and
  // error -2.
  auto reply = [&](int error, const void* data = nullptr, size_t dataSize = 0) {
    fuse_out_header out{};
    out.len = static_cast<uint32_t>(sizeof out + (error == 0 ? dataSize : 0));
    out.error = -error;
    out.unique = in.unique;
    iovec iov[2] = {{&out, sizeof out}, {const_cast<void*>(data), error == 0 ? dataSize : 0}};
    (void)!::writev(fd_, iov, 2);
  };
  auto nodeOf = [&](uint64_t id) -> std::shared_ptr<Node> {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second;
  };
  auto attrOf = [&](uint64_t id, fuse_attr& a) {
    // The root has no Node: FUSE_ROOT_ID is 1, and nextNode_ starts at 2.
    if (id == FUSE_ROOT_ID) {
      fillAttr(a, id, 0, S_IFDIR | 0755);
      return true;
    }
    auto node = nodeOf(id);
    if (!node) return false;
    fillAttr(a, id, node->current().size(), node->mode);
    return true;
  };
  auto entry = [&](const std::shared_ptr<Node>& node) {
    // The validity times stay zero, so the kernel relies on neither the name nor the attributes
    // for later uses and asks again.
    fuse_entry_out e{};
    e.nodeid = node->id;
    attrOf(node->id, e.attr);
    return e;
  };
  auto open = [&](const std::shared_ptr<Node>& node, uint32_t flags) {
    fuse_open_out o{};
    o.fh = nextHandle_++;
    // Every read and write goes to this file system, none stays in a cache.
    o.open_flags = FOPEN_DIRECT_IO;
    handles_[o.fh] = {node, false};
    // The copy is made at the open, before any write, so a size set while the file is open for
    // writing changes the copy and not data.
    if ((flags & O_ACCMODE) != O_RDONLY && !node->pending) node->pending = node->data;
    return o;
  };

  switch (in.opcode) {
    case FUSE_INIT: {
      fuse_init_in init;
      std::memcpy(&init, arg, std::min(argSize, sizeof init));
      fuse_init_out out{};
      out.major = FUSE_KERNEL_VERSION;
      // Both sides must speak the same minor version, so the older of the two is chosen.
      out.minor = std::min<uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
      out.max_readahead = init.max_readahead;
      out.max_background = 16;
      out.congestion_threshold = 12;
      out.max_write = kMaxWrite;
      out.time_gran = 1;
      reply(0, &out, sizeof out);
      return;
    }
    case FUSE_LOOKUP: {
      auto it = files_.find(arg);
      if (in.nodeid != FUSE_ROOT_ID || it == files_.end()) return reply(ENOENT);
      fuse_entry_out e = entry(it->second);
      return reply(0, &e, sizeof e);
    }
    // A forget frees nothing: nodes stay in nodes_ for the life of the object, so an id the kernel
    // still holds keeps its meaning.
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
      return;  // no answer is awaited
    case FUSE_GETATTR: {
      fuse_attr_out a{};
      if (!attrOf(in.nodeid, a.attr)) return reply(ENOENT);
      return reply(0, &a, sizeof a);
    }
    case FUSE_SETATTR: {
      fuse_setattr_in set;
      std::memcpy(&set, arg, std::min(argSize, sizeof set));
      auto node = nodeOf(in.nodeid);
      // With a pending copy the new size waits for the flush; without one it changes the file at
      // once. Changes of owner or times are answered with success but not kept.
      if (node && (set.valid & FATTR_SIZE)) node->current().resize(set.size);
      if (node && (set.valid & FATTR_MODE)) node->mode = S_IFREG | (set.mode & 07777);
      fuse_attr_out a{};
      if (!attrOf(in.nodeid, a.attr)) return reply(ENOENT);
      return reply(0, &a, sizeof a);
    }
    case FUSE_CREATE: {
      fuse_create_in create;
      std::memcpy(&create, arg, std::min(argSize, sizeof create));
      const std::string name = arg + sizeof create;
      if (files_.count(name)) return reply(EEXIST);
      auto node = std::make_shared<Node>();
      node->id = nextNode_++;
      // Mode 0666 with umask 022 gives 0644.
      node->mode = S_IFREG | (create.mode & 07777 & ~create.umask);
      files_[name] = node;
      nodes_[node->id] = node;
      // The kernel expects the entry and the open result back to back in one reply.
      struct {
        fuse_entry_out e;
        fuse_open_out o;
      } out{entry(node), open(node, create.flags)};
      return reply(0, &out, sizeof out);
    }
    case FUSE_OPEN: {
      fuse_open_in o;
      std::memcpy(&o, arg, std::min(argSize, sizeof o));
      auto node = nodeOf(in.nodeid);
      if (!node) return reply(ENOENT);
      fuse_open_out out = open(node, o.flags);
      return reply(0, &out, sizeof out);
    }
    case FUSE_READ: {
      fuse_read_in r;
      std::memcpy(&r, arg, std::min(argSize, sizeof r));
      auto it = handles_.find(r.fh);
      if (it == handles_.end()) return reply(EBADF);
      const std::string& data = it->second.node->current();
      // Clamped so that a read at or past the end returns no bytes, which means end of file. Of 10
      // bytes, a read of 4096 at offset 8 gets 2, and one at offset 20 gets 0.
      const size_t from = std::min<size_t>(r.offset, data.size());
      return reply(0, data.data() + from, std::min<size_t>(r.size, data.size() - from));
    }
    case FUSE_WRITE: {
      fuse_write_in w;
      std::memcpy(&w, arg, std::min(argSize, sizeof w));
      auto it = handles_.find(w.fh);
      if (it == handles_.end()) return reply(EBADF);
      Node& node = *it->second.node;
      // A flush may have taken the pending copy away while this handle stayed open, as when a
      // duplicate of its descriptor was closed; writing then starts again from the saved data.
      if (!node.pending) node.pending = node.data;
      std::string& data = *node.pending;
      // A gap before the offset fills with zero bytes: 2 bytes written at offset 10 of a 4-byte
      // file make it 12 long, with bytes 4 to 9 zero.
      if (data.size() < w.offset + w.size) data.resize(w.offset + w.size);
      std::memcpy(data.data() + w.offset, arg + sizeof w, w.size);
      it->second.wrote = true;
      fuse_write_out out{};
      out.size = w.size;
      return reply(0, &out, sizeof out);
    }
    case FUSE_FLUSH: {
      // The kernel passes this reply's error on to close(), but not that of FUSE_RELEASE, so the
      // failure has to be reported here. With nothing pending, the close succeeds.
      fuse_flush_in f;
      std::memcpy(&f, arg, std::min(argSize, sizeof f));
      auto it = handles_.find(f.fh);
      if (it == handles_.end() || !it->second.node->pending) return reply(0);
      Node& node = *it->second.node;
      // The writes reach the file at the close, or are lost with it.
      const bool fail = failing_ && it->second.wrote;
      if (!fail) node.data = *node.pending;
      node.pending.reset();
      return reply(fail ? ENOSPC : 0);
    }
    case FUSE_RELEASE: {
      fuse_release_in r;
      std::memcpy(&r, arg, std::min(argSize, sizeof r));
      handles_.erase(r.fh);
      return reply(0);
    }
    case FUSE_FSYNC:
      // Leaves the pending contents unsaved, so a full disk still shows at the close and not here.
      return reply(0);
    case FUSE_UNLINK: {
      auto it = files_.find(arg);
      if (in.nodeid != FUSE_ROOT_ID || it == files_.end()) return reply(ENOENT);
      // Only the name goes; nodes_ and any open handles still hold the node, so reads and writes
      // through them go on.
      files_.erase(it);
      return reply(0);
    }
    case FUSE_RENAME:
    case FUSE_RENAME2: {
      const size_t head =
          in.opcode == FUSE_RENAME ? sizeof(fuse_rename_in) : sizeof(fuse_rename2_in);
      const std::string from = arg + head;
      // The names follow the fixed part, each ended by a zero byte: after "ab", the second starts
      // 2 + 1 = 3 bytes further on.
      const std::string to = arg + head + from.size() + 1;
      auto it = files_.find(from);
      if (it == files_.end()) return reply(ENOENT);
      auto node = it->second;
      files_.erase(it);
      // A file already under the new name is replaced. Erasing the old name first lets a rename
      // onto the same name keep the file.
      files_[to] = node;
      return reply(0);
    }
    case FUSE_OPENDIR: {
      fuse_open_out out{};
      return reply(0, &out, sizeof out);
    }
    case FUSE_READDIR: {
      fuse_read_in r;
      std::memcpy(&r, arg, std::min(argSize, sizeof r));
      std::vector<std::pair<std::string, uint64_t>> names = {{".", FUSE_ROOT_ID},
                                                             {"..", FUSE_ROOT_ID}};
      for (const auto& [name, node] : files_) names.emplace_back(name, node->id);
      std::vector<char> out;
      for (size_t k = r.offset; k < names.size(); ++k) {
        const std::string& name = names[k].first;
        // Entries are padded to 8 bytes: a 5-letter name takes 24 + 5 = 29, rounded up to 32.
        const size_t bytes = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
        if (out.size() + bytes > r.size) break;
        std::vector<char> ent(bytes, 0);
        fuse_dirent d{};
        d.ino = names[k].second;
        // The offset to resume from, which comes back as r.offset when the reply could not hold
        // all names. Past the last name the reply is empty, which ends the listing.
        d.off = k + 1;
        d.namelen = static_cast<uint32_t>(name.size());
        d.type = k < 2 ? DT_DIR : DT_REG;
        std::memcpy(ent.data(), &d, FUSE_NAME_OFFSET);
        std::memcpy(ent.data() + FUSE_NAME_OFFSET, name.data(), name.size());
        out.insert(out.end(), ent.begin(), ent.end());
      }
      return reply(0, out.data(), out.size());
    }
    case FUSE_RELEASEDIR:
      return reply(0);
    case FUSE_STATFS: {
      fuse_statfs_out out{};
      // 2^20 blocks of 4096 bytes, 4 GiB and all free, so a check of the free space foretells no
      // failure.
      out.st.blocks = out.st.bfree = out.st.bavail = 1 << 20;
      out.st.files = out.st.ffree = 1 << 20;
      out.st.bsize = out.st.frsize = 4096;
      out.st.namelen = 255;
      return reply(0, &out, sizeof out);
    }
    default:
      // Unnamed files, space reserved ahead, extended attributes, links,
      // locks: this file system has none.
      return reply(ENOSYS);
  }
}

}  // namespace vx::testing
