// Number to text and text to number, as the console prints and reads them.
#pragma once

#include <cstdint>
#include <string>

namespace vx::rt {

// Decimal, with a leading blank when not negative (" 5", "-5").
std::string numberText(int32_t v);
// A real with up to 7 significant digits, trailing zeros dropped, and the
// same leading blank (" 38.33333", " .5", "-2").
std::string numberText(float v);
// The number a text spells: blanks are skipped, an optional sign, digits, an
// optional point and fraction; reading stops at the first other character.
// 0 when there are no digits.
double textToNumber(const std::string& text);

}  // namespace vx::rt
