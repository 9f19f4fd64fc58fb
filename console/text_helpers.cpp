// Text helpers: trimming, zero padding, the last position of a character and
// the removal of characters.
#include <algorithm>

#include "console/standard.h"
#include "runtime/numtext.h"

namespace vx {

std::string Standard::TRIM(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string Standard::PAD(int16_t N, int16_t W) {
  std::string digits = TRIM(rt::numberText(static_cast<int32_t>(N)));
  // A minus sign stays in front of the zeros: -5 at width 4 is -005.
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  int width = static_cast<int>(sign.size() + digits.size());
  if (width < W) digits.insert(0, static_cast<size_t>(W - width), '0');
  return sign + digits;
}

int16_t Standard::LASTCHAR(const std::string& text, const std::string& ch) {
  if (ch.size() != 1) return (text.empty() && ch.empty()) ? 0 : -1;
  size_t at = text.rfind(ch[0]);
  return at == std::string::npos ? -1 : static_cast<int16_t>(at + 1);
}

std::string Standard::DELETE(const std::string& text, int16_t P, int16_t K) {
  const int L = static_cast<int>(text.size());
  if (P < 1 || P > L - K + 1) {
    rt_.printLine("Error in DELETE$ function.");
    PAUSE();
    return {};
  }
  // The first P - 1 characters and the last L - P - K + 1, each at most the
  // whole text (as a negative count can ask for).
  auto left = static_cast<size_t>(std::min(P - 1, L));
  auto right = static_cast<size_t>(std::min(L - P - K + 1, L));
  return text.substr(0, left) + text.substr(text.size() - right);
}

}  // namespace vx
