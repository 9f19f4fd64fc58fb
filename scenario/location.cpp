#include "scenario/location.h"

#include <cmath>

#include "runtime/errors.h"
#include "runtime/rounding.h"

namespace vx {

namespace {

// A real rounded half to even, held to a range wide enough for the byte code
// test, so the conversion is always defined; a value that is not a number
// gives one that fails the test.
int32_t roundedWhole(float v) {
  if (std::isnan(v)) return -100000;
  double r = rt::roundHalfEven(v);
  if (r > 100000.0) return 100000;
  if (r < -100000.0) return -100000;
  return static_cast<int32_t>(r);
}

}  // namespace

std::string SECTORENCODE(int16_t OBJ, float XS, float YS) {
  float xs1 = XS - 1.0f;
  int32_t x = roundedWhole(xs1);
  int32_t y = roundedWhole(YS);
  int32_t code = x * 10 + y;
  if (OBJ < 0 || OBJ > 255 || code < 0 || code > 255) {
    throw rt::RuntimeError(5, "Illegal function call");
  }
  std::string entry;
  entry += static_cast<char>(static_cast<unsigned char>(OBJ));
  entry += static_cast<char>(static_cast<unsigned char>(code));
  return entry;
}

void SECTORDECODE(const std::string& ENTRY, int16_t& OBJ, int16_t& XS, int16_t& YS) {
  int16_t first = 0;
  int16_t n = 0;
  if (!ENTRY.empty()) {
    first = static_cast<unsigned char>(ENTRY.front());
    n = static_cast<unsigned char>(ENTRY.back());
  }
  OBJ = first;
  XS = static_cast<int16_t>(n / 10 + 1);
  YS = static_cast<int16_t>(n - XS * 10 + 10);
  if (YS == 0) {
    XS = static_cast<int16_t>(XS - 1);
    YS = 10;
  }
}

void QuadrantTable::QUADTABLE(int16_t QX, int16_t QY, int16_t XOFF, int16_t YOFF) {
  if (!g_.LOCATION.inRange(QX, QY)) return;
  const std::string& text = g_.LOCATION(QX, QY);
  size_t count = text.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    int16_t obj = 0;
    int16_t xs = 0;
    int16_t ys = 0;
    SECTORDECODE(text.substr(2 * i, 2), obj, xs, ys);
    int32_t cx = int32_t{xs} + XOFF;
    int32_t cy = int32_t{ys} + YOFF;
    if (g_.Q.inRange(cx, cy)) g_.Q(cx, cy) = obj;
  }
}

}  // namespace vx
