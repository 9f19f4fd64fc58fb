// The creator's set-up, instructions offer, stardate and galaxy prompts.
#include <gtest/gtest.h>

#include <cmath>

#include "creator_fixture.h"

namespace vx::testing {
namespace {

using CreatorSetUp = CreatorTest;
using CreatorStardate = CreatorTest;
using CreatorGalaxyPrompts = CreatorTest;

// Colour 7 on 1 is what the set-up leaves behind and what a finished prompt returns to.
bool whiteOnBlue(const rt::Cell& cell) {
  return cell.fg == 7 && cell.bg == 1;
}
// The reversed pair marks the cells of an entry field, so finding it after a prompt means part of
// the field was not printed over.
bool blackOnWhite(const rt::Cell& cell) {
  return cell.fg == 0 && cell.bg == 7;
}

TEST_F(CreatorSetUp, MarksTheStateDrawsTheTitleAndFillsTheTables) {
  // Both start with values other than the expected 0 and 1, so the checks below prove that setUp
  // writes them.
  c->state().DEBUG = 5;
  c->state().PROGMODE = 0;
  phase([&] { c->setUp(); });
  const GameState& s = c->state();
  EXPECT_EQ(s.DEBUG, 0);
  EXPECT_EQ(s.PROGMODE, 1);
  EXPECT_EQ(cols(4, 22, 52), "Vexaria Scenario Creator   v0.1");
  EXPECT_EQ(t.console().cursorRow(), 5);
  EXPECT_EQ(t.console().cursorColumn(), 1);
  // The assertion stops the test at the first wrong cell, which keeps a lost background from
  // giving up to 2000 messages.
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) ASSERT_TRUE(whiteOnBlue(t.cell(r, col))) << r << "," << col;
  EXPECT_EQ(t.console().foreground(), 7);
  EXPECT_EQ(t.console().background(), 1);

  ASSERT_TRUE(s.C.dimensioned());
  EXPECT_EQ(s.C.ubound1(), 2);
  EXPECT_EQ(s.C.ubound2(), 10);
  EXPECT_EQ(s.C(2, 10), 1);
  EXPECT_EQ(s.C(1, 1), -1);
  ASSERT_TRUE(s.Q.dimensioned());
  EXPECT_EQ(s.Q.ubound1(), 10);
  EXPECT_EQ(s.Q.ubound2(), 10);
  // The lower bound is 0, so an upper bound of 10 makes 11 by 11 elements, and row and column 0
  // must be cleared too.
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) EXPECT_EQ(s.Q(i, j), 0);

  const auto& side = c->SIDE();
  ASSERT_EQ(side.ubound(), 10);
  // Sides count from 1 and element 0 stays empty, hence the j - 1 in the comparison below.
  EXPECT_EQ(side(0), "");
  const char* names[] = {"Federation", "Klargon",  "Zornian", "Hasmurd", "Robotron",
                         "Farnnic",    "Chaldean", "Phesian", "Hattian", "Alien"};
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(side(j), names[j - 1]);
  // Nothing of the set-up touches what the game's own set-up owns.
  EXPECT_EQ(s.TOTSIDENUM, 0);
  EXPECT_EQ(s.TURN, 0);
  EXPECT_EQ(s.M1, MENUTYPE{});
}

TEST_F(CreatorSetUp, DeclinedInstructionsLeaveTheTitleScreen) {
  // The x answers neither yes nor no. Were it taken for a yes, the title would be gone.
  t.type("xn");
  phase([&] {
    c->setUp();
    c->instructionsOffer();
  });
  EXPECT_EQ(cols(4, 22, 52), "Vexaria Scenario Creator   v0.1");
  // The answered question must leave row 22 blank and in the normal colours.
  EXPECT_EQ(t.row(22), std::string(80, ' '));
  EXPECT_TRUE(whiteOnBlue(t.cell(22, 2)));
}

TEST_F(CreatorSetUp, ReadInstructionsStayOnTheScreenInWhiteOnBlue) {
  // The temporary stream closes at the end of this statement, so the document is complete on disk
  // before the creator opens it.
  std::ofstream("VXCRINST.DOC") << "How to create\r\nSecond line\r\n";
  // The y accepts the offer and the n answers the question after it; the empty printer at the end
  // shows that nothing went to paper.
  t.type("yn");
  phase([&] {
    c->setUp();
    c->instructionsOffer();
  });
  EXPECT_EQ(t.row(1).substr(0, 13), "How to create");
  EXPECT_EQ(t.row(2).substr(0, 11), "Second line");
  EXPECT_EQ(t.row(4), std::string(80, ' ')) << "the title is cleared away";
  EXPECT_TRUE(whiteOnBlue(t.cell(1, 1)));
  EXPECT_TRUE(whiteOnBlue(t.cell(20, 40)));
  EXPECT_TRUE(t.printerLines().empty());
}

TEST_F(CreatorSetUp, AnEmptyInstructionDocumentLeavesABlueScreen) {
  // Opening the stream is enough to create the file, so this is the case of a document that exists
  // with no bytes, not of a missing one.
  std::ofstream("VXCRINST.DOC") << "";
  t.type("yn");
  phase([&] {
    c->setUp();
    c->instructionsOffer();
  });
  // text() drops trailing blanks, so an empty screen of 25 rows comes out as the 24 line breaks
  // between them.
  EXPECT_EQ(t.text(), std::string(24, '\n'));
  for (int r = 1; r <= 25; ++r) EXPECT_TRUE(whiteOnBlue(t.cell(r, 1))) << r;
}

// The stardate the creator offers with the generator in the fixture's seed.
int16_t offeredStardate() {
  // A second console with the same seed repeats the creator's first random number. A new draw in
  // the creator ahead of the stardate would shift the sequence and break the tests that use this.
  TestRuntime same;
  same.console().seedRandom(1234);
  // A fraction from 0 up to but not including 1 gives 2501 to 3000; 0.5, for example, gives 250 +
  // 1 + 2500 = 2751.
  return static_cast<int16_t>(std::floor(500 * same.console().randomFraction()) + 1 + 2500);
}

TEST_F(CreatorStardate, EnterKeepsTheOfferedDate) {
  t.enter();
  phase([&] {
    c->setUp();
    c->stardateEntry();
  });
  int16_t offered = offeredStardate();
  ASSERT_GE(offered, 2501);
  ASSERT_LE(offered, 3000);
  EXPECT_EQ(c->state().STARDATE, offered);
  // The number is printed with a blank before it, in the place of a sign, and one after it: the
  // digits stand in columns 12 to 15 and the blanks in 11 and 16.
  EXPECT_EQ(cols(10, 2, 16), "Stardate: " + std::to_string(offered) + " ");
  for (int col = 11; col <= 16; ++col) EXPECT_TRUE(whiteOnBlue(t.cell(10, col))) << col;
  EXPECT_EQ(t.console().cursorRow(), 11);
  EXPECT_EQ(t.console().cursorColumn(), 1);
}

TEST_F(CreatorStardate, EditedFieldsGiveTheNumberTheirDigitsSpell) {
  // Constant ints can be read inside a lambda without being captured, which the second case below
  // relies on.
  const int kDel = rt::scan::kDelete, kHome = rt::scan::kHome, kRight = rt::scan::kRight;
  struct Case {
    const char* name;
    std::function<void(TestRuntime&)> keys;
    // A negative value marks the case that ends in Esc. It expects the offered date, and its shown
    // and fieldCellsLeft are not looked at.
    int16_t stardate;
    std::string shown;   // columns 11 to 15
    int fieldCellsLeft;  // black-on-white cells left at the field's end
  };
  const Case cases[] = {
      {"overwritten first digit", [](TestRuntime& r) { r.type("2743").key("\x1b"); }, -1, "", 0},
      {"typed over", [](TestRuntime& r) { r.type("2743").extended(kHome).type("1").enter(); }, 1743,
       " 1743", 0},
      {"a digit, a blank and two digits",
       [=](TestRuntime& r) {
         // Home and two steps right put the cursor on the 4, and Backspace blanks the 7 before it.
         // The field then holds 2, a blank, 4 and 3, and the blank is skipped in reading it, which
         // gives 243.
         r.type("2743").extended(kHome).extended(kRight).extended(kRight).key("\b").enter();
       },
       243, " 243 ", 0},
      {"a leading zero", [=](TestRuntime& r) { r.type("0743").enter(); }, 743, " 743 ", 0},
      {"emptied with Delete",
       [=](TestRuntime& r) {
         r.extended(kHome);
         // Four Deletes empty the four-digit field, which reads as 0. The printed " 0 " covers
         // columns 11 to 13, so columns 14 and 15 keep the field's colours.
         for (int i = 0; i < 4; ++i) r.extended(kDel);
         r.enter();
       },
       0, " 0 ", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestRuntime r;
    // Each case seeds its own console afresh, so the same date is offered however many cases ran
    // before.
    r.console().seedRandom(1234);
    VxCreate creator(r.console());
    k.keys(r);
    auto end = runProgram([&] {
      creator.setUp();
      creator.stardateEntry();
    });
    ASSERT_FALSE(end.has_value());
    if (k.stardate < 0) {  // Esc keeps the offered date whatever was typed
      EXPECT_EQ(creator.state().STARDATE, offeredStardate());
      continue;
    }
    EXPECT_EQ(creator.state().STARDATE, k.stardate);
    // The row is a string counted from 0, so position 10 is screen column 11.
    EXPECT_EQ(r.row(10).substr(10, k.shown.size()), k.shown);
    for (int i = 0; i < k.fieldCellsLeft; ++i)
      EXPECT_TRUE(blackOnWhite(r.cell(10, 15 - i))) << "column " << 15 - i;
  }
}

TEST_F(CreatorGalaxyPrompts, AskAgainAtTheSamePlaceUntilTheValueIsInRange) {
  // The size refuses 9, 71 and 300 and takes 20; the fleets refuse 0 and 251 and take 250; the
  // ships refuse an empty reply, which counts as 0, and 251, and take 1.
  for (const char* typed : {"9", "71", "300", "20", "0", "251", "250", "", "251", "1"})
    reply(typed);
  phase([&] {
    c->setUp();
    c->galaxyDimensions();
  });
  const GameState& s = c->state();
  EXPECT_EQ(s.QUADSIZE, 20);
  EXPECT_EQ(s.TOTFLEETNUM, 250);
  EXPECT_EQ(s.TOTSHIPNUM, 1);
  // The later reply is typed over the earlier one, whose tail stays.
  EXPECT_EQ(cols(12, 2, 25), "Galaxy Size (10-70)? 200");
  EXPECT_EQ(cols(14, 2, 30), "Number of Fleets (1-250)? 250");
  // The accepted 1 covers just the first digit of 251, so the screen reads 151 while the stored
  // number is 1.
  EXPECT_EQ(cols(16, 2, 29), "Number of Ships (1-250)? 151");
  EXPECT_EQ(t.row(13), std::string(80, ' '));
  EXPECT_EQ(t.row(15), std::string(80, ' '));
  EXPECT_EQ(t.console().cursorRow(), 18);
  EXPECT_EQ(t.console().cursorColumn(), 1);
  // One beep before every try: four for the size, three and three.
  ASSERT_EQ(t.tones().size(), 10u);
  for (const RecordedTone& tone : t.tones()) EXPECT_EQ(tone.hz, 900.0f);
}

TEST_F(CreatorGalaxyPrompts, AcceptTheirBounds) {
  struct Case {
    const char* size;
    const char* fleets;
    const char* ships;
  };
  // The two cases reach both bounds of each prompt, with low and high values mixed within a case.
  for (const Case& k : {Case{"10", "1", "250"}, Case{"70", "250", "1"}}) {
    SCOPED_TRACE(k.size);
    TestRuntime r;
    VxCreate creator(r.console());
    r.type(k.size).enter().type(k.fleets).enter().type(k.ships).enter();
    // galaxyDimensions runs here without setUp, so it must not come to depend on it. An empty
    // result means that the phase returned instead of ending the program.
    ASSERT_FALSE(runProgram([&] { creator.galaxyDimensions(); }).has_value());
    EXPECT_EQ(creator.state().QUADSIZE, std::stoi(k.size));
    EXPECT_EQ(creator.state().TOTFLEETNUM, std::stoi(k.fleets));
    EXPECT_EQ(creator.state().TOTSHIPNUM, std::stoi(k.ships));
    // Three beeps mean that each value was taken at the first try.
    EXPECT_EQ(r.tones().size(), 3u);
  }
}

}  // namespace
}  // namespace vx::testing
