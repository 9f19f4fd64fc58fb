// The console's files: numbered open files in binary, text input, append and
// output modes, whole files written aside and renamed into place or written
// over in place, and the directory operations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/aside_file.h"
#include "runtime/console.h"

namespace fs = std::filesystem;

namespace vx::rt {

namespace {

// Bytes asked of the system at a time while reading.
constexpr size_t kReadAheadBytes = 64 * 1024;

// Opens a plain file. Whatever else lies under the name is refused before
// it is opened, and once more after (it may have changed meanwhile); the
// open never waits, as it would for a FIFO without a writer.
CheckedFile openPlainFile(const std::string& name, int flags) {
  CheckedFile f = CheckedFile::open(name, flags | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode))
    throw RuntimeError(75, "Path/File access error");
  ::fcntl(f.fd(), F_SETFL, ::fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK);
  return f;
}

// Reads up to `size` bytes; fewer only at the end of the file.
size_t readFully(int fd, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileError(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace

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
  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) throw RuntimeError(75, "Path/File access error");
  auto f = std::make_unique<OpenFile>();
  f->name = name;
  f->mode = mode;
  switch (mode) {
    case FileMode::Binary:
      // Binary files are read and written in place: opening never shortens
      // them. A file that may only be read is opened for reading; one that
      // can be neither is refused, never recreated.
      if (exists) {
        try {
          f->file = openPlainFile(name, O_RDWR);
        } catch (const RuntimeError&) {
          f->file = openPlainFile(name, O_RDONLY);
        }
      } else {
        f->file = openPlainFile(name, O_RDWR | O_CREAT);
      }
      break;
    case FileMode::Input:
      if (!exists) throw RuntimeError(53, "File not found");
      f->file = openPlainFile(name, O_RDONLY);
      break;
    case FileMode::Append:
      f->file = openPlainFile(name, O_WRONLY | O_APPEND | O_CREAT);
      break;
    case FileMode::Output:
      f->file = openPlainFile(name, O_WRONLY | O_CREAT | O_TRUNC);
      break;
  }
  files_[number] = std::move(f);
}

void Console::closeFile(int number) {
  auto it = files_.find(number);
  if (it == files_.end()) return;
  std::unique_ptr<OpenFile> f = std::move(it->second);
  files_.erase(it);
  f->file.close();
}

void Console::closeAllFiles() {
  for (auto& [n, f] : files_) f->file.closeQuietly();
  files_.clear();
}

int Console::freeFileNumber() const {
  for (int n = 1; n <= 255; ++n)
    if (!files_.count(n)) return n;
  throw RuntimeError(67, "Too many files");
}

bool Console::fillReadAhead(OpenFile& f) {
  if (unread(f) > 0) return true;
  f.file.flush();  // what was written before is read back
  f.readAhead.resize(kReadAheadBytes);
  f.readPos = 0;
  size_t n = 0;
  // A file open for writing only has nothing to read.
  if (f.mode != FileMode::Append && f.mode != FileMode::Output)
    n = readFully(f.file.fd(), f.readAhead.data(), kReadAheadBytes);
  f.readAhead.resize(n);
  return n > 0;
}

void Console::dropReadAhead(OpenFile& f) {
  if (unread(f) > 0) ::lseek(f.file.fd(), -static_cast<off_t>(unread(f)), SEEK_CUR);
  f.readAhead.clear();
  f.readPos = 0;
}

std::vector<uint8_t> Console::readBytes(int number, size_t count) {
  std::vector<uint8_t> out(count, 0);
  readInto(number, out.data(), count);
  return out;  // past the end: the rest stays zero
}

size_t Console::readInto(int number, uint8_t* data, size_t count) {
  OpenFile& f = file(number);
  size_t done = std::min(count, unread(f));
  std::copy_n(f.readAhead.begin() + static_cast<long>(f.readPos), done, data);
  f.readPos += done;
  if (done < count && count - done >= kReadAheadBytes) {
    // A large block is read straight into place.
    f.file.flush();
    if (f.mode != FileMode::Append && f.mode != FileMode::Output)
      done += readFully(f.file.fd(), data + done, count - done);
  } else {
    while (done < count && fillReadAhead(f)) {
      size_t n = std::min(count - done, unread(f));
      std::copy_n(f.readAhead.begin() + static_cast<long>(f.readPos), n, data + done);
      f.readPos += n;
      done += n;
    }
  }
  return done;
}

void Console::writeBytes(int number, const std::vector<uint8_t>& bytes) {
  OpenFile& f = file(number);
  if (f.mode == FileMode::Input) throw RuntimeError(54, "Bad file mode");
  dropReadAhead(f);
  f.file.write(bytes);
}

int64_t Console::fileLength(int number) {
  OpenFile& f = file(number);
  f.file.flush();  // what was written counts
  struct stat st {};
  if (::fstat(f.file.fd(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

std::string Console::readTextLine(int number) {
  OpenFile& f = file(number);
  if (f.mode != FileMode::Input) throw RuntimeError(54, "Bad file mode");
  if (endOfFile(number)) throw RuntimeError(62, "Input past end of file");
  std::string line;
  while (fillReadAhead(f)) {
    auto begin = f.readAhead.begin() + static_cast<long>(f.readPos);
    auto nl = std::find(begin, f.readAhead.end(), '\n');
    line.append(begin, nl);
    f.readPos = static_cast<size_t>(nl - f.readAhead.begin());
    if (nl != f.readAhead.end()) {
      ++f.readPos;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool Console::endOfFile(int number) {
  return !fillReadAhead(file(number));
}

void Console::writeTextLine(int number, const std::string& line) {
  OpenFile& f = file(number);
  if (f.mode == FileMode::Input) throw RuntimeError(54, "Bad file mode");
  dropReadAhead(f);
  f.file.write(line.data(), line.size());
  f.file.write("\r\n", 2);
}

void Console::replaceFile(const std::string& name,
                          const std::function<void(CheckedFile&)>& produce) {
  if (name.empty()) throw RuntimeError(64, "Bad file name");
  AsideFile aside(name);
  produce(aside.file());
  aside.finish();
  // F10 pressed while the file was written ends the program here, with
  // nothing replaced.
  pump();
  aside.renameOverTarget();
}

void Console::writeOverFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (name.empty()) throw RuntimeError(64, "Bad file name");
  // F10 pressed before the save ends the program with nothing touched.
  pump();
  // The file the name stands for is written itself, so that its owner,
  // group, permissions and other names stay as they are.
  const std::string target = followLinks(name);
  CheckedFile f;
  bool made = false;
  try {
    f = openPlainFile(target, O_WRONLY | O_NOFOLLOW);
  } catch (const RuntimeError&) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) throw;
    f = openPlainFile(target, O_WRONLY | O_CREAT | O_EXCL);
    made = true;
  }
  struct stat st {};
  if (::fstat(f.fd(), &st) != 0) throw fileError(errno);
  try {
    // The disk is found full before a byte of the old file changes.
    f.reserve(bytes.size());
    f.write(bytes);
    f.close();
  } catch (...) {
    if (made) {
      ::unlink(target.c_str());
    } else if (f.isOpen()) {
      // What the reservation added past the old end is given back.
      struct stat now {};
      if (::fstat(f.fd(), &now) == 0 && now.st_size > st.st_size &&
          ::ftruncate(f.fd(), st.st_size) != 0) {
        // The error already raised is the one to report.
      }
    }
    f.closeQuietly();
    throw;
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
