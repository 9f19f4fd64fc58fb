// The console's files: numbered open files in binary, text input, append and
// output modes, and the directory operations.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/console.h"

namespace fs = std::filesystem;

namespace vx::rt {

// Every call that reads or writes the file system notes it, so that a loop
// that watches a file is never taken for an idle one.

Console::OpenFile& Console::file(int number) {
  noteActivity();
  auto it = files_.find(number);
  if (it == files_.end()) throw RuntimeError(52, "Bad file name or number");
  return *it->second;
}

void Console::openFile(const std::string& name, int number, FileMode mode) {
  noteActivity();
  if (number < 1 || number > 255) throw RuntimeError(52, "Bad file name or number");
  if (files_.count(number)) throw RuntimeError(55, "File already open");
  if (name.empty()) throw RuntimeError(64, "Bad file name");
  std::error_code ec;
  if (fs::is_directory(name, ec)) throw RuntimeError(75, "Path/File access error");
  auto f = std::make_unique<OpenFile>();
  f->name = name;
  f->mode = mode;
  using std::ios;
  switch (mode) {
    case FileMode::Binary:
      // Binary files are read and written in place: opening never shortens
      // them. A file that may only be read is opened for reading; one that
      // can be neither is refused, never recreated.
      if (fileExists(name)) {
        f->stream.open(name, ios::in | ios::out | ios::binary);
        if (!f->stream.is_open()) f->stream.open(name, ios::in | ios::binary);
      } else {
        f->stream.open(name, ios::out | ios::binary);
        f->stream.close();
        f->stream.open(name, ios::in | ios::out | ios::binary);
      }
      break;
    case FileMode::Input:
      if (!fileExists(name)) throw RuntimeError(53, "File not found");
      f->stream.open(name, ios::in | ios::binary);
      break;
    case FileMode::Append:
      f->stream.open(name, ios::out | ios::app | ios::binary);
      break;
    case FileMode::Output:
      f->stream.open(name, ios::out | ios::trunc | ios::binary);
      break;
  }
  if (!f->stream.is_open()) throw RuntimeError(75, "Path/File access error");
  files_[number] = std::move(f);
}

void Console::closeFile(int number) {
  auto it = files_.find(number);
  if (it == files_.end()) return;
  it->second->stream.close();
  files_.erase(it);
}

void Console::closeAllFiles() {
  for (auto& [n, f] : files_) f->stream.close();
  files_.clear();
}

int Console::freeFileNumber() const {
  for (int n = 1; n <= 255; ++n)
    if (!files_.count(n)) return n;
  throw RuntimeError(67, "Too many files");
}

std::vector<uint8_t> Console::readBytes(int number, size_t count) {
  OpenFile& f = file(number);
  std::vector<uint8_t> out(count, 0);
  f.stream.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  if (!f.stream) f.stream.clear();  // past the end: the rest stays zero
  return out;
}

void Console::writeBytes(int number, const std::vector<uint8_t>& bytes) {
  OpenFile& f = file(number);
  if (f.mode == FileMode::Input) throw RuntimeError(54, "Bad file mode");
  f.stream.seekp(f.stream.tellg());
  f.stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
  if (!f.stream) {
    f.stream.clear();
    throw RuntimeError(61, "Disk full");
  }
  f.stream.seekg(f.stream.tellp());
}

int64_t Console::fileLength(int number) {
  OpenFile& f = file(number);
  std::error_code ec;
  f.stream.flush();
  auto size = fs::file_size(f.name, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string Console::readTextLine(int number) {
  OpenFile& f = file(number);
  if (f.mode != FileMode::Input) throw RuntimeError(54, "Bad file mode");
  if (endOfFile(number)) throw RuntimeError(62, "Input past end of file");
  std::string line;
  std::getline(f.stream, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!f.stream) f.stream.clear();
  return line;
}

bool Console::endOfFile(int number) {
  OpenFile& f = file(number);
  int c = f.stream.peek();
  if (c == std::char_traits<char>::eof()) {
    f.stream.clear();
    return true;
  }
  return false;
}

void Console::writeTextLine(int number, const std::string& line) {
  OpenFile& f = file(number);
  if (f.mode == FileMode::Input) throw RuntimeError(54, "Bad file mode");
  f.stream << line << "\r\n";
  f.stream.flush();
  if (!f.stream) {
    f.stream.clear();
    throw RuntimeError(61, "Disk full");
  }
}

bool Console::deleteFile(const std::string& name) {
  if (!fileExists(name)) return false;
  std::error_code ec;
  return fs::remove(name, ec);
}

bool Console::renameFile(const std::string& from, const std::string& to) {
  noteActivity();
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::vector<std::string> Console::listFiles(const std::string& directory) {
  noteActivity();
  std::vector<std::string> names;
  std::error_code ec;
  fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_regular_file(e2)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Console::fileExists(const std::string& name) const {
  noteActivity();
  if (name.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(name, ec);
}

}  // namespace vx::rt
