// The block-letter banner of the title picture: the name in full blocks
// (code page 437 character 219) as two bands of five rows.
#pragma once

#include <array>
#include <string>

namespace vx {

struct BannerBand {
  int firstRow;
  int column;
  // Each row as one text of blocks and blanks, all rows of a band equally
  // wide, so that printing them covers whatever lay beneath the band.
  std::array<std::string, 5> rows;
};

// "VEX" in rows 4 to 8 from column 10, "ARIA" in rows 10 to 14 from column 5.
const std::array<BannerBand, 2>& bannerBands();

}  // namespace vx
