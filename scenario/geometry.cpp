/*
 * Turns quadrant-and-sector positions into one coordinate per axis and does the galaxy's
 * arithmetic on those. Bearing and distance come from coordinate differences; movement adds
 * interpolated table steps and splits the sums back. CSESPD reads the constant table, so changing
 * state.C does not affect it.
 */
#include "scenario/geometry.h"

#include <cmath>
#include <cstdlib>

#include "runtime/rounding.h"

namespace vx {

namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kPi = 3.141593;
constexpr float kHalfPiF = 1.5707965f;
constexpr float kPiF = 3.141593f;

int32_t absolute(int16_t quadrant, int16_t sector) {
  return (int32_t{quadrant} - 1) * 10 + sector;
}

// An end point along one axis split into quadrant and sector 1-10.
void splitAbsolute(float x, int16_t& quadrant, int16_t& sector) {
  float tenth = x / 10.0f;
  int16_t q = rt::toInt16(std::floor(tenth) + 1.0);
  float rest = x - static_cast<float>((int32_t{q} - 1) * 10);
  int16_t s = rt::toInt16(rest);
  // A multiple of ten belongs to the quadrant before: 20 gives q 3 and rest 0, which becomes
  // quadrant 2, sector 10.
  if (s == 0) {
    q = static_cast<int16_t>(q - 1);
    s = 10;
  }
  quadrant = q;
  sector = s;
}

}  // namespace

int16_t courseWithinCircle(int32_t course) {
  if (course >= 0 && course <= 360) return static_cast<int16_t>(course);
  return static_cast<int16_t>(((course % 360) + 360) % 360);
}

void fillDirectionTable(GameState& state) {
  state.C.dim(2, 10);
  for (int32_t i = 0; i <= 2; ++i) {
    for (int32_t k = 0; k <= 10; ++k) {
      state.C(i, k) = kDirectionSteps[static_cast<size_t>(i)][static_cast<size_t>(k)];
    }
  }
}

void DIRDIST(int16_t XQ1, int16_t YQ1, int16_t XS1, int16_t YS1, int16_t XQ2, int16_t YQ2,
             int16_t XS2, int16_t YS2, int16_t& DIR, int16_t& DIST) {
  int32_t x1 = absolute(XQ1, XS1);
  int32_t y1 = absolute(YQ1, YS1);
  int32_t x2 = absolute(XQ2, XS2);
  int32_t y2 = absolute(YQ2, YS2);
  int32_t dy = y2 - y1;
  int32_t dx = x1 - x2;  // positive when position 2 lies at smaller X

  float a = 0.0f;
  if (dy == 0) {
    a = dx > 0 ? kHalfPiF : (dx < 0 ? -kHalfPiF : 0.0f);
  } else if (dx == 0) {
    a = dy < 0 ? kPiF : 0.0f;
  } else {
    double t = std::atan(static_cast<double>(dx) / static_cast<double>(dy));
    // The arctangent covers only -90 to 90 degrees, so a negative dy needs another half turn: dx
    // 10, dy -10 gives -45, then 135, and DIR 315.
    if (dy < 0) t += dx > 0 ? kPi : -kPi;
    a = static_cast<float>(t);
  }
  a = static_cast<float>(static_cast<double>(a) * kDegreesPerRadian);
  a = 90.0f - a;
  if (a < 0.0f) a = 360.0f + a;
  // Straight towards smaller X, a falls a hair below 0 and adding 360 rounds to exactly 360, which
  // becomes 0 here. DIR can still be 360, as 359.6 is rounded afterwards.
  if (a == 360.0f) a = 0.0f;
  DIR = rt::toInt16(a);

  int32_t ax = std::abs(x1 - x2);
  int32_t ay = std::abs(y1 - y2);
  DIST = rt::toInt16(ax > ay ? ax : ay);
}

void CSESPD(int16_t XQ, int16_t YQ, int16_t XS, int16_t YS, int16_t CSE, int16_t SPD, int16_t& NXQ,
            int16_t& NYQ, int16_t& NXS, int16_t& NYS) {
  int16_t course = courseWithinCircle(CSE);

  float ax = static_cast<float>(absolute(XQ, XS));
  float ay = static_cast<float>(absolute(YQ, YS));
  // Course 30 gives c 1.667, so k1 is 1 and f 0.667: a step of -1 in X and 0.667 in Y. Course 360
  // gives k1 9 and so reads code 10.
  float c = static_cast<float>(static_cast<double>(course) / 45.0 + 1.0);
  int32_t k1 = static_cast<int32_t>(std::floor(c));
  int32_t k2 = k1 + 1;
  float f = c - static_cast<float>(k1);

  const auto& xs = kDirectionSteps[1];
  const auto& ys = kDirectionSteps[2];
  auto step = [&](const std::array<int16_t, 11>& row) {
    float s1 = row[static_cast<size_t>(k1)];
    float s2 = row[static_cast<size_t>(k2)];
    return (s2 - s1) * f + s1;
  };
  float dx = step(xs);
  float dy = step(ys);

  float speed = SPD;
  float x = dx * speed + ax;
  float y = dy * speed + ay;
  splitAbsolute(x, NXQ, NXS);
  splitAbsolute(y, NYQ, NYS);
}

}  // namespace vx
