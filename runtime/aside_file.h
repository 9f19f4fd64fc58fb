// A file that replaces another is written aside first: a fresh file beside
// the one it replaces, renamed over it once it is whole, so that the name
// holds either the old file or the whole new one. Nothing that lies under
// the names tried for the aside file is ever opened, followed or removed.
#pragma once

#include <sys/types.h>

#include <string>

#include "runtime/checked_file.h"

namespace vx::rt {

class AsideFile {
 public:
  // Creates the aside file in the folder of `target`: the target's name
  // with ".new", or with a further suffix when that name is taken.
  explicit AsideFile(const std::string& target, mode_t mode = 0666);
  // Removes the aside file unless it has taken the target's name.
  ~AsideFile();
  AsideFile(const AsideFile&) = delete;
  AsideFile& operator=(const AsideFile&) = delete;

  CheckedFile& file() { return file_; }
  const std::string& path() const { return path_; }
  // Closes the aside file, checked.
  void close() { file_.close(); }
  // Renames the closed aside file over the target. Whatever lies under the
  // target's name is replaced (a link there is replaced, not followed); a
  // folder there is error 75, as is any other failure.
  void renameOverTarget();

 private:
  std::string target_;
  std::string path_;
  CheckedFile file_;
  bool renamed_ = false;
};

// The file a name stands for once its symbolic links are followed; the name
// itself when it is no link. A dangling link gives the file it would name.
std::string followLinks(const std::string& name);

}  // namespace vx::rt
