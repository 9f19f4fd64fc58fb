// The field editor: one line of text edited in place at the cursor, with
// overwrite and insert modes and a digits-only mode.
#include <algorithm>

#include "console/standard.h"
#include "runtime/rounding.h"

namespace vx {

namespace {

constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;

// A one-character key gives its code; an extended key gives -1 (it is told
// by its scan code).
int keyCode(const std::string& key) {
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  return -1;
}

}  // namespace

void Standard::FIELDEDITOR(std::string& FIELD, int16_t NUMERIC) {
  // A field with no cells, or one reaching past column 79, cannot be edited:
  // after the message and the pause prompt the call ends with FIELD as it was.
  if (FIELD.empty()) {
    rt_.printLine(" Error: Field size 0. ");
    PAUSE();
    return;
  }
  const int CURSORBOTTOM = rt_.isMonochrome() ? 12 : 7;
  std::string WORK = FIELD;
  const int width = static_cast<int>(WORK.size());
  int POSITION = 1;
  const int STARTCOL = rt_.cursorColumn();
  const int row = rt_.cursorRow();
  if (STARTCOL + width > 80) {
    rt_.printLine(" Error: Field cannot fit on screen at current column. ");
    PAUSE();
    return;
  }
  rt_.print(WORK);

  auto toCell = [&](int cell, bool visible) { rt_.locate(row, STARTCOL + cell - 1, visible); };
  auto printRest = [&] { rt_.print(WORK.substr(static_cast<size_t>(POSITION - 1))); };
  // Cells POSITION + 1 to the end move one cell left; a blank enters the last.
  auto closeUp = [&] {
    WORK.erase(static_cast<size_t>(POSITION - 1), 1);
    WORK.push_back(' ');
  };

  bool INSERT = false;
  int DONE = 0;
  while (DONE == 0) {
    toCell(POSITION, true);
    std::string key;
    while (key.empty()) key = rt_.pollKey();
    const int KEYCODE = keyCode(key);

    if (KEYCODE == kBackspace) {
      if (POSITION > 1) --POSITION;
      toCell(POSITION, false);
      if (INSERT)
        closeUp();
      else
        WORK[static_cast<size_t>(POSITION - 1)] = ' ';
      printRest();
    } else if (KEYCODE == kEnter) {
      DONE = 1;
    } else if (KEYCODE == kEsc) {
      DONE = 2;
    } else if (KEYCODE >= 32 && KEYCODE <= 254) {
      if (NUMERIC != 0 && (KEYCODE < '0' || KEYCODE > '9')) continue;
      rt_.showCursor(false);
      const char c = static_cast<char>(KEYCODE);
      if (INSERT) {
        WORK.insert(static_cast<size_t>(POSITION - 1), 1, c);
        WORK.pop_back();
        printRest();
      } else {
        WORK[static_cast<size_t>(POSITION - 1)] = c;
        rt_.print(std::string(1, c));
      }
      if (POSITION < width) ++POSITION;
    } else if (rt::isExtendedKey(key, rt::scan::kLeft)) {
      if (POSITION > 1) --POSITION;
    } else if (rt::isExtendedKey(key, rt::scan::kRight)) {
      if (POSITION < width) ++POSITION;
    } else if (rt::isExtendedKey(key, rt::scan::kHome)) {
      POSITION = 1;
    } else if (rt::isExtendedKey(key, rt::scan::kEnd)) {
      size_t last = WORK.find_last_not_of(' ');
      POSITION = last == std::string::npos ? 1 : std::min(static_cast<int>(last) + 2, width);
    } else if (rt::isExtendedKey(key, rt::scan::kInsert)) {
      INSERT = !INSERT;
      if (INSERT)
        rt_.cursorShape(static_cast<int>(rt::roundHalfEven(CURSORBOTTOM / 2.0)), CURSORBOTTOM);
      else
        rt_.cursorShape(CURSORBOTTOM - 1, CURSORBOTTOM);
    } else if (rt::isExtendedKey(key, rt::scan::kDelete)) {
      closeUp();
      rt_.showCursor(false);
      printRest();
    }
  }
  if (DONE == 1) FIELD = WORK;
}

}  // namespace vx
