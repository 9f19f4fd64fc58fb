// Lets a test see a file it may not read as a user would, also when the
// tests run as root: while one of these lives, the calling thread's
// permission checks follow the files' modes, because the capabilities that
// let root read and search anything are out of its effective set.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace vx::testing {

class HonourFilePermissions {
 public:
  HonourFilePermissions() {
    if (!get(saved_)) throw std::runtime_error("cannot read the thread's capabilities");
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~(capBit(CAP_DAC_OVERRIDE) | capBit(CAP_DAC_READ_SEARCH));
    if (!set(lowered)) throw std::runtime_error("cannot lower the thread's capabilities");
  }
  ~HonourFilePermissions() { set(saved_); }
  HonourFilePermissions(const HonourFilePermissions&) = delete;
  HonourFilePermissions& operator=(const HonourFilePermissions&) = delete;

 private:
  static constexpr __u32 capBit(int cap) { return __u32{1} << cap; }
  // The raw calls: they act on the calling thread alone.
  static bool get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[2] = {};
};

}  // namespace vx::testing
