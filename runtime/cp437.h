// Code page 437, the text screen's character set, and Unicode: every one of
// its 256 codes has a glyph (the control codes too), so the screen shows each
// code as its Unicode form, and a typed character comes back as its code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vx::rt {

// The Unicode form of each code; code 0 shows as a blank.
extern const std::array<char32_t, 256> kCp437ToUnicode;

inline char32_t cp437ToUnicode(uint8_t code) {
  return kCp437ToUnicode[code];
}

// A Unicode character in UTF-8, and a text of codes in its Unicode forms.
std::string utf8Of(char32_t ch);
std::string cp437ToUtf8(const std::string& codes);

// The code whose form a Unicode character is, if any (a blank gives 32).
std::optional<uint8_t> unicodeToCp437(char32_t ch);

}  // namespace vx::rt
