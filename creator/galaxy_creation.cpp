// The galaxy creation (arrays, stars, the creator as player 1) and the
// fleet naming.
#include "creator/vxcreate.h"
#include "scenario/location.h"
#include "scenario/ship_types.h"

namespace vx {

namespace {
constexpr int kCounterRow = 19;
constexpr int kCounterCol = 12;
}  // namespace

void VxCreate::galaxyCreation() {
  GameState& s = state_;
  rt_.printLine(" Creating Galaxy");
  const int16_t STARNUM = static_cast<int16_t>(s.QUADSIZE * s.QUADSIZE);

  s.LOCATION.dim(s.QUADSIZE, s.QUADSIZE);
  s.FLEET.dim(s.TOTFLEETNUM);
  s.SHIP.dim(s.TOTSHIPNUM);
  s.STATUS.dim(s.TOTSHIPNUM, kDeviceCount);
  s.CONTROL.dim(s.TOTSHIPNUM, kDeviceCount);
  s.DAMGE.dim(s.TOTSHIPNUM, kDeviceCount);
  s.DISTANCE.dim(s.TOTSHIPNUM, s.TOTSHIPNUM);
  s.DIRECTION.dim(s.TOTSHIPNUM, s.TOTSHIPNUM);
  s.MESSAGE.dim(s.TOTSHIPNUM);
  // No device of any ship is fitted until its fit-out.
  for (int16_t i = 1; i <= s.TOTSHIPNUM; ++i)
    for (int16_t d = 1; d <= kDeviceCount; ++d) {
      s.STATUS(i, d) = -1;
      s.CONTROL(i, d) = -1;
      s.DAMGE(i, d) = 0;
    }

  rt_.print(" Starnum =       of ");
  rt_.printNumber(static_cast<int32_t>(STARNUM));
  rt_.lineEnd();
  // Four draws a star, in this order: quadrant X, quadrant Y, sector X,
  // sector Y. The counter is printed for every star; the console shows the
  // screen at most once a frame meanwhile.
  for (int16_t star = 1; star <= STARNUM; ++star) {
    int16_t XQUAD = std_.INTRND(s.QUADSIZE);
    int16_t YQUAD = std_.INTRND(s.QUADSIZE);
    float XSECT = rt_.randomFraction() * 9.0f + 1.0f;
    float YSECT = rt_.randomFraction() * 9.0f + 1.0f;
    s.LOCATION(XQUAD, YQUAD) += SECTORENCODE(kStarCode, XSECT, YSECT);
    rt_.locate(kCounterRow, kCounterCol);
    rt_.printNumber(static_cast<int32_t>(star));
    rt_.lineEnd();
  }

  s.TOTPLAYERNUM = 1;
  s.PLAYERNAME.dim(1);
  s.PLAYERNAME(1) = "Creator";
}

void VxCreate::fleetNaming() {
  rt_.clearScreen();
  for (int16_t f = 1; f <= state_.TOTFLEETNUM; ++f) {
    rt_.lineEnd();
    rt_.print(" Fleet");
    rt_.printNumber(static_cast<int32_t>(f));
    rt_.print("Name: ");
    std::string FLTN(60, ' ');
    fieldColours();
    std_.FIELDEDITOR(FLTN, 0);
    normalColours();
    state_.FLEET(f).FLEETNAME = FLTN;
    state_.FLEET(f).PLAYER = 1;
    rt_.lineEnd();
  }
}

}  // namespace vx
