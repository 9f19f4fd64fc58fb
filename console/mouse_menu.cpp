// The keyboard-and-mouse menu: items laid out in columns, a highlight moved
// by the arrow keys or by the pointer's motion, chosen with Enter or a left
// click.
#include <algorithm>
#include <array>
#include <vector>

#include "console/standard.h"
#include "runtime/rounding.h"

namespace vx {

namespace {

enum Direction { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

// What ended the last wait.
enum Flag {
  kNothing = 0,
  kKey = 1,
  kMoveRight = 2,
  kMoveLeft = 3,
  kMoveDown = 4,
  kMoveUp = 5,
  kLeftButton = 6
};

// Pointer travel, in mouse units, that makes one step: more than two cells.
constexpr int kStepUnits = 17;

int16_t clamp16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

void Standard::MOUSEMENU(MENUTYPE& menu, rt::Array1<std::string>& TEXT, const std::string& TITLE,
                         const std::string& PROMPT) {
  // 1. The items are TEXT(1) to TEXT(n); element 0 is never an item. Without
  //    items there is no menu: the message, the pause prompt, no choice.
  const int TOTNUM = TEXT.dimensioned() ? TEXT.ubound() : 0;
  if (TOTNUM < 1) {
    rt_.setScreenPages(0, 0);
    rt_.printLine("Error: Menu - Text array dimensioned incorrectly.");
    PAUSE();
    menu.CHOICE = 0;
    return;
  }

  // 2. Display forms: trimmed, centred when asked, one blank either side.
  int LENGTH = 0;
  for (int n = 1; n <= TOTNUM; ++n) {
    TEXT(n) = TRIM(TEXT(n));
    LENGTH = std::max(LENGTH, static_cast<int>(TEXT(n).size()));
  }
  if (menu.CENTERED == 1) {
    for (int n = 1; n <= TOTNUM; ++n) {
      std::string& item = TEXT(n);
      auto ADDLEN =
          static_cast<int>(rt::roundHalfEven((LENGTH - static_cast<int>(item.size())) / 2.0));
      if (ADDLEN != 0) {
        std::string pad(static_cast<size_t>(ADDLEN), ' ');
        item = pad + item + pad;
      }
      if (static_cast<int>(item.size()) > LENGTH)
        item = item.substr(item.size() - static_cast<size_t>(LENGTH));
      else if (static_cast<int>(item.size()) < LENGTH)
        item += ' ';
    }
  }
  for (int n = 1; n <= TOTNUM; ++n) TEXT(n) = " " + TEXT(n) + " ";
  LENGTH += 2;

  // 3. Layout. A column count that leaves no rows cannot be laid out.
  const int TOTROW =
      menu.COLUMNS < 1
          ? 0
          : rt::toInt16(static_cast<float>(TOTNUM) / static_cast<float>(menu.COLUMNS) + 0.49f);
  if (TOTROW < 1) {
    menu.CHOICE = 0;
    return;
  }
  const int TOTCOL = menu.COLUMNS * LENGTH;
  const int ROW2 = menu.TOPROW + TOTROW + 1;
  const int COL2 = menu.LEFTCOL + TOTCOL + 1;
  int RW = menu.TOPROW, CL = menu.LEFTCOL;
  if (menu.EDGELINE == 0) {
    RW = menu.TOPROW - 1;
    CL = menu.LEFTCOL - 1;
  } else if (menu.EDGELINE > 0) {
    AREATYPE A1;
    A1.ULROW = menu.TOPROW;
    A1.ULCOL = menu.LEFTCOL;
    A1.LRROW = clamp16(ROW2);
    A1.LRCOL = clamp16(COL2);
    A1.FGD = menu.FGD;
    A1.BGD = menu.BGDEDGE;
    A1.EDGELINE = menu.EDGELINE;
    AREA(A1, TITLE, PROMPT);
  }
  // The cell of item n (1-based), filled column by column.
  auto cellRow = [&](int n) { return RW + n - (n - 1) / TOTROW * TOTROW; };
  auto cellCol = [&](int n) { return CL + (n - 1) / TOTROW * LENGTH + 1; };

  // 4. The items, and blank cells where a column has none.
  if (menu.EDGELINE >= 0) {
    rt_.setColours(menu.FGD, menu.BGDBODY);
    int n = 0;
    for (int a = 0; a < menu.COLUMNS; ++a) {
      for (int k = 1; k <= TOTROW; ++k) {
        ++n;
        printClipped(RW + k, CL + a * LENGTH + 1,
                     n <= TOTNUM ? TEXT(n) : std::string(static_cast<size_t>(LENGTH), ' '));
      }
    }
  }

  // 5. Neighbours of every item; 0 where there is none.
  std::vector<std::array<int, 5>> TRACE(static_cast<size_t>(TOTNUM) + 1, {0, 0, 0, 0, 0});
  for (int i = 1; i <= TOTNUM; ++i) {
    const int k = (i - 1) % TOTROW + 1;
    auto& t = TRACE[static_cast<size_t>(i)];
    t[kUp] = k == 1 ? 0 : i - 1;
    t[kDown] = k == TOTROW ? 0 : i + 1;
    t[kLeft] = i > TOTROW ? i - TOTROW : 0;
    t[kRight] = i + TOTROW <= TOTNUM ? i + TOTROW : 0;
  }

  // 6. Show only, wait for a key, or choose.
  if (menu.ACTION == 1) {
    rt_.beep();
    menu.CHOICE = 0;
    waitForKey();
    return;
  }
  if (menu.ACTION != 2) {
    menu.CHOICE = 0;
    return;
  }

  // 7. The choice.
  rt_.beep();
  int PTR = (menu.CHOICE >= 1 && menu.CHOICE <= TOTNUM) ? menu.CHOICE : 1;
  int LASTPTR = 1;
  int FLAG = kNothing;
  if (PTR > 1)
    LASTPTR = 1;
  else if (TOTNUM > 1)
    LASTPTR = 2;
  else
    FLAG = kKey;

  int16_t buttons = 0, h = 0, v = 0;
  for (;;) {
    // Redraw: the old highlight off, the new one on.
    if (PTR != LASTPTR || FLAG == kKey) {
      rt_.setColours(menu.FGD, menu.BGDBODY);
      printClipped(cellRow(LASTPTR), cellCol(LASTPTR), TEXT(LASTPTR));
      rt_.setColours(menu.BGDBODY, menu.FGD);
      printClipped(cellRow(PTR), cellCol(PTR), TEXT(PTR));
      LASTPTR = PTR;
    }

    // Motion made before this wait does not count.
    do {
      mouse_.MOUSE(11, buttons, h, v);
    } while (h != 0 || v != 0);

    FLAG = kNothing;
    int HORIZMICS = 0, VERTMICS = 0;
    std::string KEYVAL;
    while (FLAG == kNothing) {
      KEYVAL = rt_.pollKey();
      mouse_.MOUSE(3, buttons, h, v);
      const bool LEFTBUTTON = (buttons & 1) != 0;
      mouse_.MOUSE(11, buttons, h, v);
      VERTMICS += v;
      HORIZMICS += h;
      if (!KEYVAL.empty()) FLAG = kKey;
      if (HORIZMICS > kStepUnits) FLAG = kMoveRight;
      if (HORIZMICS < -kStepUnits) FLAG = kMoveLeft;
      if (VERTMICS > kStepUnits) FLAG = kMoveDown;
      if (VERTMICS < -kStepUnits) FLAG = kMoveUp;
      if (LEFTBUTTON) FLAG = kLeftButton;
      if (menu.CLOCK == 1) {
        rt_.setColours(7, 0);
        printClipped(menu.CLOCKROW, menu.CLOCKCOL, rt_.clockText(), false);
      }
    }

    auto step = [&](Direction d) {
      PTR = TRACE[static_cast<size_t>(PTR)][d];
      if (PTR == 0) PTR = LASTPTR;
    };
    if (KEYVAL == "\x1b") {
      menu.CHOICE = 0;
      return;
    } else if (rt::isExtendedKey(KEYVAL, rt::scan::kUp) || FLAG == kMoveUp) {
      step(kUp);
    } else if (rt::isExtendedKey(KEYVAL, rt::scan::kDown) || FLAG == kMoveDown) {
      step(kDown);
    } else if (rt::isExtendedKey(KEYVAL, rt::scan::kLeft) || FLAG == kMoveLeft) {
      step(kLeft);
    } else if (rt::isExtendedKey(KEYVAL, rt::scan::kRight) || FLAG == kMoveRight) {
      step(kRight);
    } else if (KEYVAL == "\r" || FLAG == kLeftButton) {
      // Accepted once the left button is up again.
      do {
        mouse_.MOUSE(3, buttons, h, v);
      } while ((buttons & 1) != 0);
      menu.CHOICE = static_cast<int16_t>(PTR);
      return;
    }
    if (PTR > TOTNUM) PTR = TOTNUM;
  }
}

void Standard::waitForKey() {
  while (rt_.pollKey().empty()) {
  }
}

}  // namespace vx
