// Runs a piece of a test as another user of the machine: in a child process
// that takes the user's ids, as a process of root may, and so is held to the
// files' owners, groups and modes as that user is. Only root can do this;
// other callers should skip what needs it.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace vx::testing {

struct User {
  uid_t uid;
  gid_t gid;                  // the primary group: new files get it
  std::vector<gid_t> groups;  // every group the user is in
};

inline bool canSwitchUsers() {
  return ::geteuid() == 0;
}

// The child's result: what `code` returned (0 to 254), 255 when the ids
// could not be taken or the code threw, -1 when the child could not run.
inline int runAs(const User& user, const std::function<int()>& code) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int result = 255;
    if (::setgroups(user.groups.size(), user.groups.data()) == 0 && ::setgid(user.gid) == 0 &&
        ::setuid(user.uid) == 0) {
      try {
        result = code();
      } catch (...) {
        result = 255;
      }
    }
    ::_exit(result);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vx::testing
