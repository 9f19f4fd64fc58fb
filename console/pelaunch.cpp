#include "console/pelaunch.h"

#include <cctype>

#include "runtime/platform.h"

namespace vx {

std::string launchTarget(const std::string& programPath, const std::string& prog,
                         const std::string& extension) {
  size_t slash = programPath.rfind('/');
  size_t back = programPath.rfind('\\');
  size_t p = 0;  // characters of the directory part, separator included
  if (slash != std::string::npos) p = slash + 1;
  if (back != std::string::npos && back + 1 > p) p = back + 1;
  std::string name = prog;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return programPath.substr(0, p) + name + extension;
}

std::vector<std::string> argumentWords(const std::string& args) {
  std::vector<std::string> words;
  std::string word;
  for (char c : args + ' ') {
    if (c != ' ') {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

void ProgramLauncher::PELAUNCH(const std::string& PROG, const std::string& ARGS) {
  std::string target = launchTarget(rt_.programPath(), PROG, rt::kProgramExtension);
  if (!rt_.fileExists(target)) {
    rt_.lineEnd();
    rt_.printLine(" Cannot find " + target);
    rt_.endWithPrompt(rt::kExitProgramMissing);
  }
  // The path goes to the system as it is, so no character of a folder's
  // name (a quote, a blank) can make it name another program.
  const bool started = rt_.startProgram(target, argumentWords(ARGS));
  rt_.exitNow(started ? rt::kExitDone : rt::kExitStartFailed);
}

}  // namespace vx
