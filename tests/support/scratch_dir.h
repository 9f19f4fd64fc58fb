// A fresh temporary folder that a test works in: made and entered on
// construction, left and removed on destruction.
#pragma once

#include <filesystem>
#include <string>

namespace vx::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  // Writes a file in the folder with exactly these bytes.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace vx::testing
