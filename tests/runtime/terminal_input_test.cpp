// The terminal's pure parts: key and mouse decoding, colours and the cursor.
#include <gtest/gtest.h>

#include "runtime/terminal/cell_look.h"
#include "runtime/terminal/input_decoder.h"
#include "tests/support/key_codes.h"

namespace vx::rt {
namespace {

// Key codes as a terminal library might number them.
const InputDecoder::KeyCodes& kCodes = vx::testing::kLibraryKeyCodes;

// Writes a mouse event as "Mcol,row,buttons" and a key as its bytes in decimal between brackets,
// so an up arrow is "[0 72]". Results are joined without a separator, and one string comparison
// then covers the number, order and content of all events.
std::string describe(const InputEvent& e) {
  if (e.type == InputEvent::Type::Mouse)
    return "M" + std::to_string(e.col) + "," + std::to_string(e.row) + "," +
           std::to_string(e.buttons);
  std::string s;
  // The unsigned type keeps codes above 127 positive: 0xE9 decoded to 130 prints as 130. A leading
  // zero byte counts like the others, since the loop goes by the string's length and not by a
  // terminator.
  for (unsigned char c : e.key) s += (s.empty() ? "" : " ") + std::to_string(c);
  return "[" + s + "]";
}

// Feeds every token first and only then drains the events until next() returns false. The decoder
// belongs to the caller and keeps what it holds, so a second call goes on with an unfinished
// sequence. How a test splits its input over calls therefore matters: an Esc that ends one call is
// already read as the Esc key.
std::string decode(InputDecoder& d, const std::vector<InputDecoder::Token>& tokens) {
  for (auto t : tokens) d.feed(t);
  std::string out;
  InputEvent e;
  while (d.next(e)) out += describe(e);
  return out;
}

// Makes one character token from each byte, through unsigned char so that none turns negative.
std::vector<InputDecoder::Token> chars(const std::string& s) {
  std::vector<InputDecoder::Token> v;
  for (unsigned char c : s) v.push_back({false, c});
  return v;
}

// The flag marks the value as a key number of the terminal library. Without it, the same number
// would be a character: {false, 127} is the byte 127, while key(263) is the library's Backspace.
InputDecoder::Token key(int code) {
  return {true, code};
}

TEST(InputDecoder, KeysBecomeCharactersOrZeroAndScanCode) {
  struct Case {
    std::string name;
    std::vector<InputDecoder::Token> tokens;
    std::string events;
  };
  // A key without a character gives two bytes, zero and the scan code. A key or character with no
  // counterpart gives no event at all: of the three letters in the last row, 0xE9 becomes 130,
  // 0x2591 becomes 176, and 0x20AC vanishes.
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
    // A fresh decoder for each row, so that no held bytes or pressed button of one row can change
    // the next.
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
  // The last number of an event is a mask of the buttons held: 1 left, 2 right. In the row with
  // both buttons, code 0 sets 1, code 2 makes it 3, 34 (32 for motion plus 2) leaves it, and the
  // release of 0 leaves 2. Code 35 is motion with no button, so it clears the mask. X10 sends each
  // value plus 32: '!' is 33, cell 1, and '#' is 35, a release.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    EXPECT_EQ(decode(d, chars(c.bytes)), c.events);
  }
}

// The library may take the start of a report itself and hand over its mouse key, 409, so that only
// the rest comes as characters. That rest may be in either form, and the decoder must tell them
// apart by the byte after the key.
TEST(InputDecoder, ReportAfterTheLibrarysMouseKey) {
  InputDecoder d(kCodes);
  auto tokens = chars("<0;7;8M");
  tokens.insert(tokens.begin(), key(409));
  EXPECT_EQ(decode(d, tokens), "M7,8,1");
  // In X10 form the blank is button 0 and '(' is 40, less 32 cell 8. The same decoder is used
  // again, and the first report has to be finished for this one to be read from its start.
  auto x10 = chars(" ((");
  x10.insert(x10.begin(), key(409));
  EXPECT_EQ(decode(d, x10), "M8,8,1");
}

// A report split anywhere, however long the rest takes, decodes as it does
// in one piece; no part of it comes out as keys.
TEST(InputDecoder, AReportSplitAtAnyByteWaitsForItsRest) {
  const InputDecoder::Token mouseKey = key(409);
  // Puts the library's mouse key, which has no byte form, before the characters of the rest.
  auto after = [](InputDecoder::Token first, const std::string& rest) {
    auto v = chars(rest);
    v.insert(v.begin(), first);
    return v;
  };
  struct Case {
    std::string name;
    std::vector<InputDecoder::Token> tokens;
    std::string events;
  };
  // 99999 has the most digits a number may have; a sixth makes the report malformed. An X10 report
  // ends by count, three bytes after its 'M', so the '7' that follows is typed and comes out as
  // 55.
  const std::vector<Case> cases = {
      {"SGR between keys", chars("a\x1b[<35;10;5Mb"), "[97]M10,5,0[98]"},
      {"SGR press and release", chars("\x1b[<0;3;4M\x1b[<0;3;4m"), "M3,4,1M3,4,0"},
      {"SGR with the largest numbers", chars("\x1b[<35;99999;99999M"), "M99999,99999,0"},
      {"X10", chars("\x1b[M !!7"), "M1,1,1[55]"},
      {"SGR after the library's mouse key", after(mouseKey, "<0;7;8M"), "M7,8,1"},
      {"X10 after the library's mouse key", after(mouseKey, " ((x"), "M8,8,1[120]"},
      {"malformed SGR, then keys", chars("\x1b[<35;10;5;7Mab"), "[97][98]"},
      {"F10 as CSI 21 ~", chars("1\x1b[21~2"), "[49][0 68][50]"},
      {"modified Home", chars("\x1b[1;5H"), "[0 71]"},
      {"F1 as SS3 P", chars("\x1bOPa"), "[0 59][97]"},
      {"a sequence dropped", chars("\x1b[29~a"), "[97]"},
  };
  for (const auto& c : cases) {
    // The cut runs from 1 to one less than the length, so both pieces hold at least one token.
    for (size_t cut = 1; cut < c.tokens.size(); ++cut) {
      // An Esc with nothing after it is the Esc key: the terminal library
      // has already waited its escape delay for more.
      if (!c.tokens[cut - 1].keyCode && c.tokens[cut - 1].value == 27) continue;
      SCOPED_TRACE(c.name + ", cut after " + std::to_string(cut));
      InputDecoder d(kCodes);
      // The first piece is drained before the second is fed, so an early guess by the decoder
      // would show up as extra events in the joined string.
      std::string out = decode(d, {c.tokens.begin(), c.tokens.begin() + static_cast<long>(cut)});
      out += decode(d, {c.tokens.begin() + static_cast<long>(cut), c.tokens.end()});
      EXPECT_EQ(out, c.events);
      // Each row ends with a finished sequence or a plain key, so nothing may be left waiting.
      EXPECT_FALSE(d.incomplete());
    }
  }
}

// The xterm and VT220 family's own sequences for the keys the programs use,
// which reach the decoder as characters wherever the terminal description
// does not list them.
TEST(InputDecoder, StandardKeySequencesWhateverTheTerminalDescriptionLists) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string events;
  };
  // The numbers before '~' have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. The scan
  // codes jump too, from 68 for F10 to 133 for F11. A modifier as second parameter is ignored for
  // cursor and editing keys, while 1 means none. Each keypad byte stands for the code 64 below it:
  // 'p' is 112 and gives 48, the digit 0.
  const std::vector<Case> cases = {
      {"editing keys as CSI n ~", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
       "[0 71][0 82][0 83][0 79][0 73][0 81]"},
      {"Home and End as rxvt sends them", "\x1b[7~\x1b[8~", "[0 71][0 79]"},
      {"F1 to F6 as CSI n ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~",
       "[0 59][0 60][0 61][0 62][0 63][0 64]"},
      {"F7 to F12 as CSI n ~", "\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       "[0 65][0 66][0 67][0 68][0 133][0 134]"},
      {"cursor keys, Home and End as CSI letter", "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F",
       "[0 72][0 80][0 77][0 75][0 71][0 79]"},
      {"the same as SS3 letter", "\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF",
       "[0 72][0 80][0 77][0 75][0 71][0 79]"},
      {"F1 to F4 as SS3 letter", "\x1bOP\x1bOQ\x1bOR\x1bOS", "[0 59][0 60][0 61][0 62]"},
      {"modified cursor and editing keys are the keys",
       "\x1b[1;5H\x1b[1;2F\x1b[1;5D\x1b[1;3C\x1b[1;2A\x1b[3;5~\x1b[2;2~\x1b[6;7~",
       "[0 71][0 79][0 75][0 77][0 72][0 83][0 82][0 81]"},
      {"an explicit plain modifier", "\x1b[21;1~\x1b[1;1P", "[0 68][0 59]"},
      {"the Linux console's F1 and F5", "\x1b[[A\x1b[[E", "[0 59][0 63]"},
      {"the keypad in application mode", "\x1bOp\x1bOy\x1bOk\x1bOm\x1bOn\x1bOM",
       "[48][57][43][45][46][13]"},
      {"the library's own codes beside them", "\x1b[21~", "[0 68]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    EXPECT_EQ(decode(d, chars(c.bytes)), c.events);
  }
  InputDecoder d(kCodes);
  // The library's code and the raw sequence for one key may come one after the other. Each is a
  // key press of its own, so two events are expected.
  auto mixed = chars("\x1b[21~");
  mixed.insert(mixed.begin(), key(274));  // the library's F10
  EXPECT_EQ(decode(d, mixed), "[0 68][0 68]");
}

// Any other complete control sequence is taken whole: never the Esc key,
// never characters. What follows it is read as it is ("x" here).
TEST(InputDecoder, OtherControlSequencesAreDroppedWhole) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string events;
  };
  // Where the final "x" is 120 and alone, the sequence before it was taken to its last byte and no
  // further. Modified function keys are dropped, unlike modified cursor keys. SS3 takes exactly
  // one byte after the 'O', even a blank or '~'. Paste marks go, but the text between them is
  // typed.
  const std::vector<Case> cases = {
      {"the Menu key", "\x1b[29~x", "[120]"},
      {"F13 to F20", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~x", "[120]"},
      {"modified function keys are other keys", "\x1b[21;2~\x1b[21;5~\x1b[1;2P\x1b[15;3~x",
       "[120]"},
      {"numbers no key has", "\x1b[0~\x1b[9~\x1b[16~\x1b[99999999~\x1b[2A\x1b[5;5;5Hx", "[120]"},
      {"other final bytes", "\x1b[E\x1b[Z\x1b[G\x1b[1;5X\x1b[xx", "[120]"},
      {"private parameters", "\x1b[?1;2c\x1b[>0;1;2c\x1b[<5~x", "[120]"},
      {"intermediate bytes", "\x1b[1 q\x1b[2$x\x1b[!px", "[120]"},
      {"parameters after intermediates", "\x1b[ 1qx", "[120]"},
      {"sub-parameters", "\x1b[1:5Hx", "[120]"},
      {"longer than any we know", "\x1b[" + std::string(100, '1') + "~x", "[120]"},
      {"bracketed paste marks", "\x1b[200~ab\x1b[201~x", "[97][98][120]"},
      {"SS3 and one byte", "\x1bOE\x1bOz\x1bO~\x1bO x", "[120]"},
      {"the Linux form with another letter", "\x1b[[Zx", "[120]"},
      // A control character or a key cuts a sequence off; it is kept.
      {"cut off by Enter", "\x1b[12\r", "[13]"},
      {"cut off by a new sequence", "\x1b[1;\x1b[Ax", "[0 72][120]"},
      {"SS3 cut off by Esc and a key", "\x1bO\x1bx", "[27][120]"},
      {"cut off by Backspace", "\x1b[3\x7f", "[8]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    EXPECT_EQ(decode(d, chars(c.bytes)), c.events);
    // A dropped sequence must also be finished; otherwise the next key typed would be taken as
    // part of it.
    EXPECT_FALSE(d.incomplete());
  }
  InputDecoder d(kCodes);
  // A key code can't be part of a sequence, so it ends one. The digits read so far are dropped and
  // only the arrow comes out.
  auto cut = chars("\x1b[1;5");
  cut.push_back(key(259));
  EXPECT_EQ(decode(d, cut), "[0 72]");
}

// The Esc of a mouse report came alone, the rest more than the escape
// delay later: nothing can tell that Esc from the key, so it is the key. The
// rest, which comes in one piece, is dropped. A '[' alone after the Esc key
// is typed.
TEST(InputDecoder, AReportWhoseEscCameAloneIsTheEscKeyAndNothingTyped) {
  struct Case {
    std::string name;
    std::vector<std::string> parts;  // each arrives after the one before has been read
    std::string events;
  };
  // Only a rest that starts with "[<" or "[M" is dropped, so "[A" after the Esc key is two typed
  // characters. The three bytes after "[M" are counted across parts: " " and "!!" complete them,
  // and the 7 is typed.
  const std::vector<Case> cases = {
      {"SGR press", {"\x1b", "[<0;5;5M", "7"}, "[27][55]"},
      {"SGR motion and release", {"\x1b", "[<35;10;5M", "\x1b", "[<0;5;5m8"}, "[27][27][56]"},
      {"X10", {"\x1b", "[M !!", "7"}, "[27][55]"},
      {"X10, the rest later", {"\x1b", "[M", " ", "!!7"}, "[27][55]"},
      {"the next report is a report", {"\x1b", "[<0;5;5M\x1b[<35;6;7M"}, "[27]M6,7,0"},
      {"the Esc key, then '['", {"\x1b", "[", "<"}, "[27][91][60]"},
      {"the Esc key, then other keys", {"\x1b", "[A"}, "[27][91][65]"},
      // Only right after the Esc key: typed later, it is typing.
      {"the Esc key, a key, then a report's rest",
       {"\x1b", "a", "[<0;5;5M"},
       "[27][97][91][60][48][59][53][59][53][77]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    std::string out;
    // Draining after each part is what makes a lone Esc the key before the rest arrives.
    for (const auto& part : c.parts) out += decode(d, chars(part));
    EXPECT_EQ(out, c.events);
  }
}

TEST(InputDecoder, HeldUntilTheRestComesButEscAloneAtOnce) {
  InputDecoder d(kCodes);
  EXPECT_EQ(decode(d, chars("\x1b[<35;1")), "");
  EXPECT_TRUE(d.incomplete());
  EXPECT_EQ(decode(d, {}), "");  // nothing more: still held
  // The digits on both sides of the split form one number: "1" held and "2" now make column 12. In
  // the same way "2" and "1~" below make 21, which is F10.
  EXPECT_EQ(decode(d, chars("2;3M")), "M12,3,0");
  EXPECT_EQ(decode(d, chars("\x1b[2")), "");
  EXPECT_TRUE(d.incomplete());
  EXPECT_EQ(decode(d, chars("1~")), "[0 68]");
  EXPECT_EQ(decode(d, chars("\x1b")), "[27]");
  EXPECT_FALSE(d.incomplete());
}

// A report that turns out malformed is dropped whole, up to its final byte
// (which may come later); a control character or a key that breaks it in is
// kept, for it begins something of its own.
TEST(InputDecoder, MalformedReportsAreDroppedNotTyped) {
  struct Case {
    std::string name;
    std::vector<std::string> parts;  // fed one after the other
    std::string events;
  };
  // Any letter can be a final byte, so 'x' ends the first report at once and "y" is typed. With a
  // fourth number the report is already bad, but skipping goes on to the 'M', or the 7 would be
  // typed.
  const std::vector<Case> cases = {
      {"a letter for a number", {"\x1b[<x", "y"}, "[121]"},
      {"a fourth number", {"\x1b[<35;10;5;7Mz"}, "[122]"},
      {"a fourth number, the rest later", {"\x1b[<35;10;5;", "7", "Mz"}, "[122]"},
      {"too many digits", {"\x1b[<123456;1;1M1"}, "[49]"},
      {"the final byte too soon", {"\x1b[<35;10M2"}, "[50]"},
      {"a new report breaks in", {"\x1b[<35;1\x1b[<35;2;3M"}, "M2,3,0"},
      {"Enter breaks in", {"\x1b[<35;1\r"}, "[13]"},
      {"X10 with a control character", {"\x1b[M !\x01"}, "[1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder d(kCodes);
    std::string out;
    // The parts go to one decoder, so the skipping of a bad report must last from one call to the
    // next.
    for (const auto& part : c.parts) out += decode(d, chars(part));
    EXPECT_EQ(out, c.events);
  }
  InputDecoder d(kCodes);
  // The same for a report begun by the library's mouse key and cut off by an arrow key.
  auto tokens = chars("<35;1");
  tokens.insert(tokens.begin(), key(409));
  tokens.push_back(key(259));
  EXPECT_EQ(decode(d, tokens), "[0 72]");
}

TEST(CellLook, TextScreenColoursInTheTerminalsNumbering) {
  // Text screen 0-7: black blue green cyan red magenta brown grey.
  const int terminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The two numberings swap red and blue, the lowest and highest of three bits. Foreground 9,
  // light blue, is 4 plus 8, or 12, where the terminal has the light colours. With eight colours
  // it is 4 and bold stands for the light half. Backgrounds have no light half, hence the mask
  // with 7.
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

TEST(CellLook, WithoutColoursALighterBackgroundShowsInReverseVideo) {
  struct Case {
    const char* name;
    int fg, bg;
    bool blink;
    int colours;
    bool reverse, bold;
  };
  // What counts is how light a colour is, not its number: red (4) on green (2) is reversed and
  // green on red is not. Equal colours are not reversed. Bold still marks foregrounds from 8 up.
  // With eight or more colours the background itself shows, so nothing is reversed.
  const std::vector<Case> cases = {
      {"black on light grey, a field", 0, 7, false, 0, true, false},
      {"light grey on black, a label", 7, 0, false, 0, false, false},
      {"white on blue", 15, 1, false, 0, false, true},
      {"blue on light grey", 1, 7, false, 0, true, false},
      {"red on green", 4, 2, false, 0, true, false},
      {"green on red", 2, 4, false, 0, false, false},
      {"dark grey on light grey, bold kept", 8, 7, false, 0, true, true},
      {"blinking black on cyan, blink kept", 0, 3, true, 0, true, false},
      {"yellow on brown", 14, 6, false, 0, false, true},
      {"black on black", 0, 0, false, 0, false, false},
      {"black on light grey with eight colours", 0, 7, false, 8, false, false},
      {"black on light grey with sixteen colours", 0, 7, false, 16, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cell cell;
    cell.fg = static_cast<uint8_t>(c.fg);
    cell.bg = static_cast<uint8_t>(c.bg);
    cell.blink = c.blink;
    const CellLook look = lookOf(cell, c.colours);
    EXPECT_EQ(look.reverse, c.reverse);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
  }
}

// The arguments are the first and last scan line of the cursor. A start at 6 or 7 of 7 is a thin
// line at the bottom, while a start at 4 or above it on the screen fills enough of the cell to be
// a block.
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
