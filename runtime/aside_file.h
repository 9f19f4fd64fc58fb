// A file that replaces another is made aside first and takes the other's
// name only once it is whole, so that the name holds either the old file or
// the whole new one. The new file has no name at all while it is written
// (an unnamed file in the target's folder, O_TMPFILE), so nothing of it is
// left whatever ends the program; it is linked under a fresh name beside the
// target when complete and renamed over the target. Where the file system
// cannot make an unnamed file, it is written under that fresh name instead,
// which an ending signal removes. Nothing that lies under the names tried
// for the fresh name is ever opened, followed or removed.
#pragma once

#include <sys/types.h>

#include <string>

#include "runtime/checked_file.h"

namespace vx::rt {

class AsideFile {
 public:
  // Makes the new file in the folder of `target`. The fresh name is the
  // target's name with ".new", or with a further suffix when that is taken.
  explicit AsideFile(const std::string& target, mode_t mode = 0666);
  // Removes the fresh file unless it has taken the target's name.
  ~AsideFile();
  AsideFile(const AsideFile&) = delete;
  AsideFile& operator=(const AsideFile&) = delete;

  CheckedFile& file() { return file_; }
  // Whether the file is being written without a name.
  bool unnamed() const { return unnamed_; }
  // Gives the whole file its fresh name (when it has none yet) and closes
  // it, checked; a failure removes it and raises the file error.
  void finish();
  // Renames the finished file over the target. Whatever lies under the
  // target's name is replaced (a link there is replaced, not followed); a
  // folder there is error 75, as is any other failure.
  void renameOverTarget();

 private:
  std::string target_;
  std::string path_;  // the fresh name, once the file has one
  CheckedFile file_;
  bool unnamed_ = false;
  bool renamed_ = false;
};

// For the handlers of the signals that end the program: removes the fresh
// file that is being written under its name, if there is one. Safe to call
// from a signal handler (it only calls unlink).
void removeAsideFileOnSignal() noexcept;

// The file a name stands for once its symbolic links are followed; the name
// itself when it is no link. A dangling link gives the file it would name.
std::string followLinks(const std::string& name);

}  // namespace vx::rt
