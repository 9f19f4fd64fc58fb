// The standard console routines: the pause prompt, delays, random integers,
// text helpers, framed areas, the field editor and the keyboard-and-mouse
// menu. One object serves a program; it keeps the frame characters of the
// last framed area between calls.
#pragma once

#include <cstdint>
#include <string>

#include "console/areatype.h"
#include "console/menutype.h"
#include "console/mouse_shim.h"
#include "runtime/arrays.h"
#include "runtime/console.h"

namespace vx {

class Standard {
 public:
  Standard(rt::Console& console, MouseShim& mouse) : rt_(console), mouse_(mouse) {}

  // ---- Pause, delay, chance (standard_wait.cpp) ----
  // "Press any key or click left mouse button to continue." on row 25, a
  // beep, a key or a left click, the release of the button, then the prompt
  // is blanked again.
  void PAUSE();
  // Waits the given seconds by the clock, across midnight.
  void DELAY(float SECONDS);
  // A random whole number from 1 to N; 0 for N = 0 (nothing is drawn).
  int16_t INTRND(int16_t N);
  // On row 24: pauses, clears the screen and returns 1; else returns 0.
  int16_t CURSORLINE();

  // ---- Text helpers (text_helpers.cpp) ----
  // The text without leading and trailing blanks.
  static std::string TRIM(const std::string& text);
  // The digits of N with zeros in front up to W characters; never cut.
  static std::string PAD(int16_t N, int16_t W);
  // 1-based position of the last occurrence of the character; -1 when none.
  static int16_t LASTCHAR(const std::string& text, const std::string& ch);
  // The text without the K characters from position P; on a bad range a
  // message and the pause prompt, and the empty text.
  std::string DELETE(const std::string& text, int16_t P, int16_t K);

  // ---- Framed areas (area.cpp) ----
  // A frame of the area's edge style around a blank interior, with the title
  // centred on the top edge and the prompt on the bottom edge.
  void AREA(const AREATYPE& area, const std::string& TITLE, const std::string& PROMPT);
  // A double-line box in the current colours; the interior is not touched.
  void DRAWBOX(int16_t top, int16_t left, int16_t bottom, int16_t right);

  // ---- Field editor (field_editor.cpp) ----
  // Edits FIELD in place at the cursor until Enter (FIELD takes the edited
  // text, at full width) or Esc (FIELD unchanged). NUMERIC nonzero accepts
  // digits only.
  void FIELDEDITOR(std::string& FIELD, int16_t NUMERIC);

  // ---- Menu (mouse_menu.cpp) ----
  // Shows TEXT(1..n) as a menu and, by the menu's ACTION, lets the user pick
  // one with the arrow keys or the mouse; CHOICE gets the item, 0 for none.
  // TEXT keeps the items' display form.
  void MOUSEMENU(MENUTYPE& menu, rt::Array1<std::string>& TEXT, const std::string& TITLE,
                 const std::string& PROMPT);

 private:
  // Prints a text at a row and column, leaving out whatever would fall off
  // the screen; the cursor is hidden unless told to keep its visibility.
  void printClipped(int row, int col, const std::string& text, bool hideCursor = true);
  void waitForKey();

  rt::Console& rt_;
  MouseShim& mouse_;
  // The frame characters of the last valid edge style; 0 before the first.
  int16_t UL = 0, UR = 0, LL = 0, LR = 0, VL = 0, HL = 0;
};

}  // namespace vx
