/*
 * Paints the title picture and then animates over it, placing text through printAt(). Later steps
 * print over earlier ones, so the screen is cleared first and the stars go down before the banner
 * and the target, which may cover some of them.
 */
#include "kaldron/title_sequence.h"

#include "kaldron/banner.h"

namespace vx {

namespace {
constexpr int kTorpedoColumn = 65;  // the target's middle, under the ship's
const std::string kShip = "<+>";
const std::string kTarget = "O\xf0O";  // O, the triple bar, O
constexpr char kHit = '\xb0';          // light shade
}  // namespace

void TitleSequence::printAt(int row, int col, const std::string& text) {
  rt_.locate(row, col);
  rt_.printLine(text);
}

void TitleSequence::run() {
  setUpScreen();
  drawStars();
  drawBanner();
  drawVersionAndTarget();
  MUSIC = "eg4ea4 eg4ea4 d4c4e2 eg4ea4 eg4ea4 d4c4e2";
  rt_.playMusic("MBL8T240o1" + MUSIC);
  flyShip();
  sound_.TORPEDOSOUND();
  rt_.playMusic("MBL8T240o2" + MUSIC);
  fireTorpedo();
  standard_.DELAY(5);
  rt_.setColours(7, 0);
}

void TitleSequence::setUpScreen() {
  rt_.setScreenPages(0, 0);
  rt_.setColours(7, 0);
  rt_.clearScreen();
}

void TitleSequence::drawStars() {
  for (int i = 0; i < 10; ++i) {
    int row = standard_.INTRND(23);
    int col = 0;
    // Drawn again until it misses the torpedo's column, where fireTorpedo() blanks rows 7 to 18
    // and would wipe out a star. Cells already used are not remembered, so two stars may coincide.
    do {
      col = standard_.INTRND(79);
    } while (col == kTorpedoColumn);
    printAt(row, col, "*");
  }
}

void TitleSequence::drawBanner() {
  for (const BannerBand& band : bannerBands())
    for (size_t r = 0; r < band.rows.size(); ++r)
      printAt(band.firstRow + static_cast<int>(r), band.column, band.rows[r]);
}

void TitleSequence::drawVersionAndTarget() {
  printAt(16, 40, "v 0.1");
  printAt(18, kTorpedoColumn - 1, kTarget);
}

void TitleSequence::flyShip() {
  // One cell down and right each second, from row 1 to row 6.
  for (int i = 1; i <= 6; ++i) {
    printAt(i, i + 58, kShip);
    standard_.DELAY(1);
    printAt(i, i + 58, "   ");
  }
  // The loop has just blanked this cell run, so the ship is put back: columns 64 to 66, its middle
  // right above the torpedo's path.
  printAt(6, kTorpedoColumn - 1, kShip);
}

void TitleSequence::fireTorpedo() {
  rt_.setColours(4, 0);
  for (int r = 7; r <= 18; ++r) {
    printAt(r, kTorpedoColumn, "o");
    printAt(r, kTorpedoColumn, " ");
  }
  rt_.setColours(20, 0);
  // The torpedo's last step blanked the target's middle; the hit fills that cell between the two
  // O's.
  printAt(18, kTorpedoColumn, std::string(1, kHit));
}

}  // namespace vx
