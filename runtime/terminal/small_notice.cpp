/*
 * Breaks text greedily at blanks and builds the size notice from two sentences, each wrapped
 * separately so that the second begins a line of its own.
 */
#include "runtime/terminal/small_notice.h"

#include <sstream>

namespace vx::rt {

std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  // A width of 0 would never shorten the word in the cutting loop, which would then run for ever.
  if (width < 1) return lines;
  const auto w = static_cast<size_t>(width);
  std::istringstream in(text);
  std::string word, line;
  while (in >> word) {
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // At width 4, "terminals" gives "term" and "inal"; the "s" is kept as the start of a line that
    // later words may join.
    while (word.size() > w) {
      lines.push_back(word.substr(0, w));
      word.erase(0, w);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> smallTerminalNotice(int cols, int rows) {
  std::vector<std::string> lines =
      wrapWords("Please make this terminal at least 80 columns by 25 rows (it is " +
                    std::to_string(cols) + " by " + std::to_string(rows) + ").",
                cols);
  for (const std::string& line : wrapWords("F10 ends the program.", cols)) lines.push_back(line);
  return lines;
}

}  // namespace vx::rt
