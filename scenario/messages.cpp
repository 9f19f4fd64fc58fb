#include "scenario/messages.h"

#include <charconv>

#include "console/standard.h"
#include "runtime/errors.h"
#include "runtime/numtext.h"

namespace vx {

namespace {

constexpr int kFile = 1;
constexpr char kExtension[] = ".TMP";
constexpr char kGuard[] = "KWZ.TMP";

}  // namespace

bool isMessageFileName(const std::string& fileName, const std::string& namePrefix) {
  const std::string ext = kExtension;
  if (fileName.size() <= namePrefix.size() + ext.size()) return false;
  if (fileName.compare(0, namePrefix.size(), namePrefix) != 0) return false;
  if (fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) return false;
  const std::string number =
      fileName.substr(namePrefix.size(), fileName.size() - namePrefix.size() - ext.size());
  // Exactly the text a 16-bit integer prints as: "007", "-0", "+1" and
  // " 1" read as numbers but are not what ADDMSG2 writes.
  int32_t value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  if (value < INT16_MIN || value > INT16_MAX) return false;
  return std::to_string(value) == number;
}

void MessageFiles::ADDMSG2(const int16_t& PLAYERNUM, const std::string& MSG) {
  const std::string prefix = rt_.environment("TMP");
  const std::string name = prefix + Standard::TRIM(rt::numberText(PLAYERNUM)) + kExtension;
  rt_.openFile(name, kFile, rt::FileMode::Append);
  try {
    rt_.writeTextLine(kFile, MSG);
  } catch (const rt::RuntimeError&) {
    rt_.closeFile(kFile);
    throw;
  }
  rt_.closeFile(kFile);
}

void MessageFiles::clearTemporaryFiles() {
  const std::string prefix = rt_.environment("TMP");
  const std::string guard = prefix + kGuard;
  bool opened = true;
  try {
    rt_.openFile(guard, kFile, rt::FileMode::Append);
  } catch (const rt::RuntimeError& e) {
    // A prefix naming a folder that cannot be written: there is no guard to
    // write, and the removal below finds nothing of ours there either.
    if (e.number() != 75) throw;
    opened = false;
  }
  if (opened) {
    try {
      rt_.writeTextLine(kFile, "KWZ");
      rt_.closeFile(kFile);
    } catch (const rt::RuntimeError&) {
      // The guard exists only during the clearing, also when it could not
      // be written.
      rt_.closeFile(kFile);
      rt_.deleteFile(guard);
      throw;
    }
  }
  rt_.deleteFile(guard);

  // The prefix may name a folder ("/var/tmp/"), the start of a file name
  // ("VX"), or both ("/var/tmp/VX"); only the files of that folder that
  // carry the name start and a message number are removed.
  const size_t slash = prefix.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
  const std::string namePrefix = prefix.substr(folder.size());
  for (const std::string& name : rt_.listFiles(folder))
    if (isMessageFileName(name, namePrefix)) rt_.deleteFile(folder + name);
}

}  // namespace vx
