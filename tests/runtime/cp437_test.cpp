/*
 * Checks the code page 437 table in both directions: sample forms, a round trip of the codes 1 to
 * 255, characters outside the table, and conversion to UTF-8.
 */
#include "runtime/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace vx::rt {
namespace {

TEST(Cp437, KnownFormsAcrossTheTable) {
  struct Case {
    int code;
    char32_t form;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {7, U'•'},   {10, U'◙'},       {13, U'♪'},  {31, U'▼'},
      {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'},      {128, U'Ç'}, {156, U'£'},
      {158, U'₧'}, {176, U'░'}, {177, U'▒'}, {178, U'▓'},      {179, U'│'}, {196, U'─'},
      {201, U'╔'}, {206, U'╬'}, {218, U'┌'}, {219, U'█'},      {220, U'▄'}, {223, U'▀'},
      {224, U'α'}, {225, U'ß'}, {227, U'π'}, {232, U'Φ'},      {233, U'Θ'}, {236, U'∞'},
      {240, U'≡'}, {248, U'°'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(c.code)), c.form);
  }
}

TEST(Cp437, EveryCodeButZeroHasItsOwnFormAndComesBack) {
  std::set<char32_t> forms;
  // Code 0 is left out because it shows as a blank, as 32 does, and a blank can go back to one
  // code only: 32.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    char32_t form = cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(forms.insert(form).second) << "form used twice";
    EXPECT_EQ(unicodeToCp437(form), code);
  }
}

TEST(Cp437, CharactersWithoutAFormHaveNoCode) {
  // U+0000 belongs here because code 0 maps to a blank, not to the null character.
  for (char32_t ch : {U'€', U'\u0000', U'\u00E3', U'\U0001F600', U'\u0394'}) {
    SCOPED_TRACE(static_cast<uint32_t>(ch));
    EXPECT_FALSE(unicodeToCp437(ch).has_value());
  }
}

TEST(Cp437, TextInUtf8) {
  // The length 7 keeps the zero byte in the string; it comes out as a blank.
  EXPECT_EQ(cp437ToUtf8(std::string("A\x00\xC9\xCD\xBB\x82\xFF", 7)), "A ╔═╗é\u00A0");
  EXPECT_EQ(utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace vx::rt
