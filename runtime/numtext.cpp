/*
 * Writes reals through a seven-digit format that is then trimmed to the console's style, and reads
 * numbers by collecting sign, digits and one point before converting them.
 */
#include "runtime/numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx::rt {

std::string numberText(int32_t v) {
  std::string s = std::to_string(v);
  return v < 0 ? s : " " + s;
}

std::string numberText(float v) {
  if (std::isnan(v) || std::isinf(v)) return v < 0 ? "-Inf" : " Inf";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  // Drop trailing zeros of a fraction and a bare point.
  auto e = s.find('E');
  // The exponent is set apart so that trimming touches only the mantissa; otherwise 1.5E+10 would
  // lose its last zero and become 1.5E+1.
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  std::string exp = e == std::string::npos ? "" : s.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  // "0.5" prints as ".5".
  if (mant.rfind("0.", 0) == 0) mant.erase(0, 1);
  if (mant.rfind("-0.", 0) == 0) mant.erase(1, 1);
  s = mant + exp;
  return s[0] == '-' ? s : " " + s;
}

double textToNumber(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t.push_back(c);
  size_t i = 0;
  std::string num;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) num.push_back(t[i++]);
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      num.push_back(c);
      digits = true;
    } else if (c == '.' && !point) {
      num.push_back(c);
      point = true;
    } else {
      // An exponent ends the number as well: 12E3 gives 12.
      break;
    }
  }
  // A lone sign or point gives 0, as an empty text does.
  if (!digits) return 0;
  return std::strtod(num.c_str(), nullptr);
}

}  // namespace vx::rt
