/*
 * Queues keystrokes, runs FIELDEDITOR on a fixed-width field, and compares the returned string,
 * the cells on the screen and the cursor. The keys, including the Enter or Esc that ends the edit,
 * must be queued before the call, because the editor takes them while it runs. The string and the
 * screen are checked separately since they differ after Esc.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/console/console_fixture.h"

namespace vx {
namespace {

using rt::scan::kDelete;
using rt::scan::kEnd;
using rt::scan::kHome;
using rt::scan::kInsert;
using rt::scan::kLeft;
using rt::scan::kRight;

class FieldEditorTest : public ConsoleTest {
 protected:
  static constexpr int kRow = 5, kCol = 10;
  // Edits a field at row 5, column 10 and gives back the field.
  std::string edit(std::string field, int16_t numeric = 0) {
    // The editor draws at the current cursor position, so this must come first. The field is a
    // copy that the editor changes in place, which leaves the caller's text as it was.
    con.locate(kRow, kCol);
    standard.FIELDEDITOR(field, numeric);
    return field;
  }
  // Counts from 1 within the field: column 10 is cell 1 and column 12 is cell 3.
  int cell() const { return con.cursorColumn() - kCol + 1; }
};

// The loop adds the final Enter itself, and the screen text doubles as the expected return value,
// because an accepted field equals what is shown.
struct EditCase {
  const char* name;
  std::string field;
  int16_t numeric;
  std::function<void(vx::testing::TestRuntime&)> keys;  // up to, not with, the final key
  std::string screen;                                   // what the field shows at the end
  int cell;                                             // where the cursor stands
};

TEST_F(FieldEditorTest, EditsAndAcceptsWithEnter) {
  using T = vx::testing::TestRuntime;
  // The width is fixed, so an insert pushes the last character out: "x" into "ABCD" gives "xABC".
  // On the last cell the cursor stays put, so "YZ" leaves only "Z" there. Backspace from cell 3
  // blanks cell 2 when overwriting ("A CD") but closes the gap when inserting ("ACD "); on cell 1
  // it acts on that cell itself.
  const EditCase cases[] = {
      {"enter at once", "1234", 1, [](T&) {}, "1234", 1},
      {"overwrite", "ABCD", 0, [](T& t) { t.type("12"); }, "12CD", 3},
      {"insert loses the last", "ABCD", 0, [](T& t) { t.extended(kInsert).type("x"); }, "xABC", 2},
      {"overwrite on the last cell", "ABCD", 0, [](T& t) { t.extended(kEnd).type("YZ"); }, "ABCZ",
       4},
      {"insert on the last cell", "ABCD", 0,
       [](T& t) { t.extended(kInsert).extended(kEnd).type("YZ"); }, "ABCZ", 4},
      {"end after text", "AB  ", 0, [](T& t) { t.extended(kEnd); }, "AB  ", 3},
      {"end on a full field", "ABCD", 0, [](T& t) { t.extended(kEnd); }, "ABCD", 4},
      {"end on blanks", "    ", 0, [](T& t) { t.extended(kRight).extended(kEnd); }, "    ", 1},
      {"backspace insert", "ABCD", 0,
       [](T& t) { t.extended(kInsert).extended(kRight).extended(kRight).key("\b"); }, "ACD ", 2},
      {"backspace overwrite", "ABCD", 0,
       [](T& t) { t.extended(kRight).extended(kRight).key("\b"); }, "A CD", 2},
      {"backspace on cell 1 overwrite", "ABCD", 0, [](T& t) { t.key("\b"); }, " BCD", 1},
      {"backspace on cell 1 insert", "ABCD", 0, [](T& t) { t.extended(kInsert).key("\b"); }, "BCD ",
       1},
      {"delete on the last cell", "ABCD", 0, [](T& t) { t.extended(kEnd).extended(kDelete); },
       "ABC ", 4},
      {"delete on cell 1", "ABCD", 0, [](T& t) { t.extended(kDelete); }, "BCD ", 1},
      {"numeric takes digits only", "0000", 1, [](T& t) { t.type("a -.5x"); }, "5000", 2},
      {"every code 32 to 254", "   ", 0, [](T& t) { t.type(" \xfe").key("\xff"); }, " \xfe ", 3},
      {"control and other extended keys ignored", "AB", 0,
       [](T& t) {
         // None of these may change the text or move the cursor, so the cursor must still be on
         // cell 1.
         t.key("\t")
             .key("\x01")
             .extended(rt::scan::kUp)
             .extended(rt::scan::kDown)
             .extended(rt::scan::kPageUp);
       },
       "AB", 1},
      {"left on cell 1, right on the last", "AB", 0,
       [](T& t) { t.extended(kLeft).extended(kRight).extended(kRight).extended(kRight); }, "AB", 2},
      {"home", "ABCD", 0, [](T& t) { t.extended(kEnd).extended(kHome).type("z"); }, "zBCD", 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    con.clearScreen();
    c.keys(t);
    t.enter();
    std::string out = edit(c.field, c.numeric);
    EXPECT_EQ(out, c.screen);
    EXPECT_EQ(out.size(), c.field.size());
    EXPECT_EQ(at(kRow, kCol, static_cast<int>(c.field.size())), c.screen);
    // The cell just right of the field must stay blank, which shows that no pushed-out character
    // was drawn there.
    EXPECT_EQ(at(kRow, kCol + static_cast<int>(c.field.size()), 1), " ");
    EXPECT_EQ(cell(), c.cell);
    EXPECT_EQ(con.cursorRow(), kRow);
    EXPECT_TRUE(con.screen().cursorVisible());
    EXPECT_TRUE(t.scriptDone());
  }
}

TEST_F(FieldEditorTest, BlankFieldComesBackAtFullWidth) {
  t.enter();
  // Trailing blanks belong to the field; trimming them would shorten the string the caller gets
  // back.
  EXPECT_EQ(edit(std::string(60, ' ')), std::string(60, ' '));
}

TEST_F(FieldEditorTest, EscKeepsTheOldTextButTheScreenShowsTheEdits) {
  t.type("xy").esc();
  // Esc does not redraw the old text, so a caller that wants it on the screen again has to print
  // it.
  EXPECT_EQ(edit("ABCD"), "ABCD");
  EXPECT_EQ(at(kRow, kCol, 4), "xyCD");
  EXPECT_EQ(cell(), 3);
}

TEST_F(FieldEditorTest, DrawsInTheColoursSetBeforeTheCall) {
  con.setColours(0, 7);
  t.type("q").enter();
  edit("AB");
  for (int c = kCol; c < kCol + 2; ++c) {
    EXPECT_EQ(t.cell(kRow, c).fg, 0);
    EXPECT_EQ(t.cell(kRow, c).bg, 7);
  }
  EXPECT_EQ(con.foreground(), 0);
  EXPECT_EQ(con.background(), 7);
}

TEST_F(FieldEditorTest, InsertKeySetsTheCursorShapeAndTheShapeOutlivesTheCall) {
  t.extended(kInsert).enter();
  edit("AB");
  EXPECT_EQ(con.screen().scanStart(), 4);
  EXPECT_EQ(con.screen().scanStop(), 7);
  // The next call starts in overwrite mode with the half block still shown.
  t.type("z").extended(kInsert).enter();
  EXPECT_EQ(edit("AB"), "zB");
  EXPECT_EQ(con.screen().scanStart(), 4);
  t.extended(kInsert).extended(kInsert).enter();
  edit("AB");
  EXPECT_EQ(con.screen().scanStart(), 6);
  EXPECT_EQ(con.screen().scanStop(), 7);
}

TEST_F(FieldEditorTest, FitsUpToColumn79) {
  // Ten characters from column 70 end on 79, the last column allowed. The eleventh cell read below
  // is column 80, which must stay blank.
  con.locate(3, 70);
  std::string field = "0123456789";
  t.type("x").enter();
  standard.FIELDEDITOR(field, 0);
  EXPECT_EQ(field, "x123456789");
  EXPECT_EQ(at(3, 70, 11), "x123456789 ");
}

TEST_F(FieldEditorTest, ErrorsEndTheCallAfterThePausePrompt) {
  struct Case {
    const char* name;
    int col;
    std::string field;
    std::string message;
  } cases[] = {
      {"empty field", 10, "", " Error: Field size 0. "},
      {"past column 79", 71, "0123456789",
       " Error: Field cannot fit on screen at current column. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con.clearScreen();
    con.locate(3, c.col);
    std::string field = c.field;
    t.key("a").type("bc").enter();  // the first key answers the pause prompt
    standard.FIELDEDITOR(field, 0);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(con.pollKey(), "b");  // the editor took no key of its own
    // Drops the remaining "c" and Enter; otherwise they would answer the next case's pause prompt.
    while (!con.pollKey().empty()) {
    }
    // The message (where the print rules put it) and no field.
    EXPECT_NE(t.text().find(Standard::TRIM(c.message)), std::string::npos);
    EXPECT_EQ(t.text().find("0123"), std::string::npos);
  }
}

}  // namespace
}  // namespace vx
