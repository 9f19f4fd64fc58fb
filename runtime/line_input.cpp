/*
 * Reads a line key by key with echo and Backspace, and returns it as text, a 16-bit integer or a
 * real. A key joins the entry only if the whole entry with it still passes acceptableEntry, so the
 * conversions after Enter get a value already in range. An empty entry or a lone sign reads as 0
 * for both number kinds.
 */
#include "runtime/line_input.h"

#include <cfloat>
#include <cstdlib>

#include "runtime/console.h"
#include "runtime/numtext.h"

namespace vx::rt {

bool acceptableEntry(const std::string& entry, LineKind kind) {
  if (kind == LineKind::Text) return entry.size() <= 255;
  size_t i = 0;
  if (i < entry.size() && (entry[i] == '-' || entry[i] == '+')) ++i;
  bool point = false;
  int digits = 0;
  for (; i < entry.size(); ++i) {
    char c = entry[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && kind == LineKind::Real && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (entry.size() > 40) return false;
  double v = textToNumber(entry);
  // Further digits only move a value away from zero, so a partial entry out of range can be
  // refused at once: after 3276 a 7 is taken, an 8 is not.
  if (kind == LineKind::Int16) return v >= -32768.0 && v <= 32767.0;
  return v >= -FLT_MAX && v <= FLT_MAX;
}

std::string Console::readEdited(const std::string& prompt, int kind) {
  print(prompt + "? ");
  showCursor(true);
  std::string text;
  // Where each echoed character went, so that Backspace can take it back
  // even across a row boundary.
  struct Cellpos {
    int row, col;
    uint64_t scrolls;
  };
  std::vector<Cellpos> at;
  for (;;) {
    std::string k = pollKey();
    if (k.empty()) continue;
    if (k.size() != 1) continue;  // extended keys do nothing here
    auto c = static_cast<unsigned char>(k[0]);
    if (c == 13) {
      lineEnd();
      return text;
    }
    if (c == 8) {
      if (text.empty()) continue;
      text.pop_back();
      Cellpos p = at.back();
      at.pop_back();
      // Each scroll since the echo moved the character up a row: echoed on row 25 with two scrolls
      // since, it is now on row 23. Below 1 it has left the screen, and only the text shrinks.
      int row = p.row - static_cast<int>(screen_.scrolls() - p.scrolls);
      if (row >= 1) {
        locate(row, p.col);
        print(" ");
        locate(row, p.col);
      }
      continue;
    }
    if (c < 32) continue;
    std::string next = text + static_cast<char>(c);
    if (!acceptableEntry(next, static_cast<LineKind>(kind))) continue;
    print(std::string(1, static_cast<char>(c)));
    at.push_back({screen_.lastRow(), screen_.lastCol(), screen_.scrolls()});
    text = next;
  }
}

std::string Console::readLine(const std::string& prompt) {
  return readEdited(prompt, static_cast<int>(LineKind::Text));
}

int16_t Console::readInt16(const std::string& prompt) {
  std::string t = readEdited(prompt, static_cast<int>(LineKind::Int16));
  return static_cast<int16_t>(textToNumber(t));
}

float Console::readReal(const std::string& prompt) {
  std::string t = readEdited(prompt, static_cast<int>(LineKind::Real));
  return static_cast<float>(textToNumber(t));
}

}  // namespace vx::rt
