#include "kaldron/banner.h"

#include <algorithm>
#include <vector>

namespace vx {

namespace {

// The letters drawn with '#' for a block; strokes are two columns wide, since
// a text cell is about twice as tall as it is wide.
using Letter = std::array<const char*, 5>;
constexpr Letter kV = {"##      ##", "##      ##", " ##    ## ", "  ##  ##  ", "   ####   "};
constexpr Letter kE = {"#########", "##       ", "#######  ", "##       ", "#########"};
constexpr Letter kX = {"##      ##", "  ##  ##  ", "   ####   ", "  ##  ##  ", "##      ##"};
constexpr Letter kA = {"   ####   ", " ##    ## ", "##      ##", "##########", "##      ##"};
constexpr Letter kR = {"######### ", "##      ##", "######### ", "##    ##  ", "##      ##"};
constexpr Letter kI = {"######", "  ##  ", "  ##  ", "  ##  ", "######"};
constexpr const char* kGap = "   ";

BannerBand makeBand(int firstRow, int column, const std::vector<Letter>& letters) {
  BannerBand band{firstRow, column, {}};
  for (size_t r = 0; r < 5; ++r) {
    std::string row;
    for (size_t i = 0; i < letters.size(); ++i) {
      if (i > 0) row += kGap;
      row += letters[i][r];
    }
    std::replace(row.begin(), row.end(), '#', '\xdb');
    band.rows[r] = row;
  }
  return band;
}

}  // namespace

const std::array<BannerBand, 2>& bannerBands() {
  static const std::array<BannerBand, 2> bands = {
      makeBand(4, 10, {kV, kE, kX}),
      makeBand(10, 5, {kA, kR, kI, kA}),
  };
  return bands;
}

}  // namespace vx
