// Conversions from reals to whole numbers as the suite counts them.
#pragma once

#include <cmath>
#include <cstdint>

namespace vx::rt {

// Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
inline double roundHalfEven(double v) {
  return std::nearbyint(v);
}

// A real stored into a 16-bit integer: rounded half to even, then held to the
// 16-bit range so that an out-of-range value can never be undefined behaviour.
inline int16_t toInt16(double v) {
  if (std::isnan(v)) return 0;
  double r = roundHalfEven(v);
  if (r > 32767.0) return 32767;
  if (r < -32768.0) return -32768;
  return static_cast<int16_t>(r);
}

// A 16-bit sum that wraps as the suite's integer arithmetic does.
inline int16_t wrap16(int32_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

}  // namespace vx::rt
