// The terminal's pure parts: key and mouse decoding, colours and the cursor.
#include <gtest/gtest.h>

#include "runtime/terminal/cell_look.h"
#include "runtime/terminal/input_decoder.h"

namespace vx::rt {
namespace {

// Key codes as a terminal library might number them.
const InputDecoder::KeyCodes kCodes{.up = 259,
                                    .down = 258,
                                    .left = 260,
                                    .right = 261,
                                    .home = 262,
                                    .end = 360,
                                    .insert = 331,
                                    .del = 330,
                                    .pageUp = 339,
                                    .pageDown = 338,
                                    .f1 = 265,
                                    .backspace = 263,
                                    .enter = 343,
                                    .mouse = 409};

std::string describe(const InputEvent& e) {
  if (e.type == InputEvent::Type::Mouse)
    return "M" + std::to_string(e.col) + "," + std::to_string(e.row) + "," +
           std::to_string(e.buttons);
  std::string s;
  for (unsigned char c : e.key) s += (s.empty() ? "" : " ") + std::to_string(c);
  return "[" + s + "]";
}

std::string decode(InputDecoder& d, const std::vector<InputDecoder::Token>& tokens) {
  for (auto t : tokens) d.feed(t);
  std::string out;
  InputEvent e;
  while (d.next(e)) out += describe(e);
  return out;
}

std::vector<InputDecoder::Token> chars(const std::string& s) {
  std::vector<InputDecoder::Token> v;
  for (unsigned char c : s) v.push_back({false, c});
  return v;
}

InputDecoder::Token key(int code) {
  return {true, code};
}

TEST(InputDecoder, KeysBecomeCharactersOrZeroAndScanCode) {
  struct Case {
    std::string name;
    std::vector<InputDecoder::Token> tokens;
    std::string events;
  };
  const std::vector<Case> cases = {
      {"arrows", {key(259), key(258), key(260), key(261)}, "[0 72][0 80][0 75][0 77]"},
      {"editing keys",
       {key(262), key(360), key(331), key(330), key(339), key(338)},
       "[0 71][0 79][0 82][0 83][0 73][0 81]"},
      {"function keys", {key(265), key(274), key(275), key(276)}, "[0 59][0 68][0 133][0 134]"},
      {"keys the text screen lacks", {key(277), key(1000)}, ""},
      {"backspace in all forms", {key(263), {false, 127}, {false, 8}}, "[8][8][8]"},
      {"enter in all forms", {key(343), {false, 13}, {false, 10}}, "[13][13][13]"},
      {"escape alone", chars("\x1b"), "[27]"},
      {"escape then letters", chars("\x1bxy"), "[27][120][121]"},
      {"code page 437 letters", {{false, 0xE9}, {false, 0x2591}, {false, 0x20AC}}, "[130][176]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    EXPECT_EQ(decode(d, c.tokens), c.events);
  }
}

TEST(InputDecoder, MouseReportsInBothForms) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string events;
  };
  const std::vector<Case> cases = {
      {"SGR motion", "\x1b[<35;10;5M", "M10,5,0"},
      {"SGR left press and release", "\x1b[<0;3;4M\x1b[<0;3;4m", "M3,4,1M3,4,0"},
      {"SGR both buttons", "\x1b[<0;1;1M\x1b[<2;2;2M\x1b[<34;3;3M\x1b[<0;3;3m",
       "M1,1,1M2,2,3M3,3,3M3,3,2"},
      {"SGR middle button and wheel leave the state", "\x1b[<1;5;5M\x1b[<64;5;5M", "M5,5,0M5,5,0"},
      {"SGR motion tells of a release not reported", "\x1b[<0;1;1M\x1b[<35;2;2M", "M1,1,1M2,2,0"},
      {"SGR large cell numbers", "\x1b[<35;200;100M", "M200,100,0"},
      {"X10 press and release", "\x1b[M !!\x1b[M#\"\"", "M1,1,1M2,2,0"},
      {"keys around a report", "a\x1b[<35;2;3Mb", "[97]M2,3,0[98]"},
      {"not a report", "\x1b[<x", "[27][91][60][120]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    EXPECT_EQ(decode(d, chars(c.bytes)), c.events);
  }
}

TEST(InputDecoder, ReportAfterTheLibrarysMouseKey) {
  InputDecoder d(kCodes);
  auto tokens = chars("<0;7;8M");
  tokens.insert(tokens.begin(), key(409));
  EXPECT_EQ(decode(d, tokens), "M7,8,1");
  auto x10 = chars(" ((");
  x10.insert(x10.begin(), key(409));
  EXPECT_EQ(decode(d, x10), "M8,8,1");
}

TEST(InputDecoder, AReportCutShortWaitsForTheRestOrGivesUpItsKeys) {
  InputDecoder d(kCodes);
  EXPECT_EQ(decode(d, chars("\x1b[<35;1")), "");
  EXPECT_TRUE(d.incomplete());
  EXPECT_EQ(decode(d, chars("2;3M")), "M12,3,0");
  EXPECT_EQ(decode(d, chars("\x1b[")), "");
  d.flushIncomplete();
  EXPECT_EQ(decode(d, {}), "[27][91]");
  EXPECT_FALSE(d.incomplete());
}

TEST(CellLook, TextScreenColoursInTheTerminalsNumbering) {
  // Text screen 0-7: black blue green cyan red magenta brown grey.
  const int terminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int fg = 0; fg < 16; ++fg) {
    SCOPED_TRACE(fg);
    Cell cell;
    cell.fg = static_cast<uint8_t>(fg);
    cell.bg = static_cast<uint8_t>(fg & 7);
    CellLook sixteen = lookOf(cell, 256);
    EXPECT_EQ(sixteen.fg, terminal[fg & 7] + (fg >= 8 ? 8 : 0));
    EXPECT_EQ(sixteen.bg, terminal[fg & 7]);
    EXPECT_FALSE(sixteen.bold);
    CellLook eight = lookOf(cell, 8);
    EXPECT_EQ(eight.fg, terminal[fg & 7]);
    EXPECT_EQ(eight.bold, fg >= 8);
  }
  Cell blinking;
  blinking.blink = true;
  EXPECT_TRUE(lookOf(blinking, 16).blink);
}

TEST(CellLook, CursorScanLinesAsAShape) {
  EXPECT_EQ(cursorShapeOf(6, 7), CursorShape::Underline);
  EXPECT_EQ(cursorShapeOf(7, 7), CursorShape::Underline);
  EXPECT_EQ(cursorShapeOf(4, 7), CursorShape::Block);
  EXPECT_EQ(cursorShapeOf(0, 7), CursorShape::Block);
  EXPECT_EQ(cursorStyleParameter(CursorShape::Underline), 3);
  EXPECT_EQ(cursorStyleParameter(CursorShape::Block), 1);
}

}  // namespace
}  // namespace vx::rt
