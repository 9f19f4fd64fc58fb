/*
 * Creates a uniquely named folder under the system's temporary folder and makes it the process's
 * current folder, so that relative paths in a test land there.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vx::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string templ = (fs::temp_directory_path() / "vx-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a scratch folder");
  dir_ = templ;
  previous_ = fs::current_path();
  fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Leaves before removing; errors go to ec because a destructor must not throw.
  fs::current_path(previous_, ec);
  fs::remove_all(dir_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vx::testing
