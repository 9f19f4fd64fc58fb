// VXCREATE in a real terminal: a whole scenario typed in as a user would,
// handed over to the game with the chain file; its fields on a terminal
// without colours.
#include <gtest/gtest.h>

#include <regex>

#include "suite/chain.h"
#include "tests/support/tmux_session.h"

namespace vx::e2e {
namespace {

// Waits for a prompt, then types the reply and Enter.
void answer(TmuxSession& s, const std::string& prompt, const std::string& reply) {
  // A failed wait ends only this helper: the reply is not typed, and the calling test goes on to
  // its next line. The screen printed with the failure shows where the dialogue stood.
  ASSERT_TRUE(s.waitForText(prompt)) << "waiting for " << prompt << "\n" << describeScreen(s);
  s.type(reply);
  s.sendKeys({"Enter"});
}

// A TERM of vt100 stands for the terminal without colours. The test goes as far as the first
// field, Stardate, and looks at its attributes instead of its text alone.
TEST(VxcreateE2E, OnATerminalWithoutColoursAFieldShowsInReverseVideo) {
  TmuxSession s;
  s.addProgram("VXCREATE");
  s.start("VXCREATE", {}, {{"TERM", "vt100"}});
  ASSERT_TRUE(s.waitForText("Do you want Instructions (y or n)?")) << describeScreen(s);
  s.type("n");
  ASSERT_TRUE(s.waitForText("Stardate:")) << describeScreen(s);
  // The label as it is, the four digits of the black-on-grey field reversed.
  static const std::regex field(R"( Stardate: \x1b\[7m[0-9]{4}(\x1b\[[0-9;]*m)?\n)");
  std::string attrs;
  // The capture is taken anew at each try, since the label can be on the screen before the field
  // is drawn. attrs lives outside the lambda so that a failure prints the last capture tried.
  EXPECT_TRUE(TmuxSession::waitUntil([&] {
    attrs = s.screenWithAttributes();
    return std::regex_search(attrs, field);
  })) << attrs;
}

// Ship 1 keeps to a listed culture, ship 2 takes one with a typed name. The replies are then
// looked for again in the decoded chain file, so a value changed above must be changed in the
// checks below too.
TEST(VxcreateE2E, AWholeCreationReachesTheGameThroughTheChainFile) {
  TmuxSession s;
  s.addProgram("VXCREATE");
  s.addStandIn("VX");
  s.keepStandInQuiet();
  // If the terminal went back to its earlier contents at the hand-over, this text would break the
  // check for 25 empty rows further down.
  s.setShellLine("echo SHELL SCREEN");  // what the terminal showed before
  s.start("VXCREATE");
  ASSERT_TRUE(s.waitForText("Vexaria Scenario Creator   v0.1")) << describeScreen(s);
  ASSERT_TRUE(s.waitForText("Do you want Instructions (y or n)?")) << describeScreen(s);
  s.type("n");
  // The stardate field offers four digits; typing four replaces them.
  answer(s, "Stardate:", "2805");
  // 71 is the first value above the upper limit.
  answer(s, "Galaxy Size (10-70)?", "71");  // refused, asked again in place
  ASSERT_TRUE(s.waitForRow(12, " Galaxy Size (10-70)? 71")) << describeScreen(s);
  // Typed without answer(), whose wait would be met at once by the prompt still on the screen. The
  // 71 stands in the field at this point, and QUADSIZE being 12 at the end shows that the new
  // digits replaced it.
  s.type("12");
  s.sendKeys({"Enter"});
  answer(s, "Number of Fleets (1-250)?", "2");
  answer(s, "Number of Ships (1-250)?", "2");
  ASSERT_TRUE(s.waitForText("Fleet 1 Name:")) << describeScreen(s);
  s.type("Home Guard");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitForText("Fleet 2 Name:")) << describeScreen(s);
  s.type("Raiders");
  s.sendKeys({"Enter"});

  // Ship 1: a Federation Frigate of the Home Guard.
  answer(s, "Side (1-10)?", "1");
  ASSERT_TRUE(s.waitForText("1.  Federation")) << describeScreen(s);
  answer(s, "Culture (1-11)?", "1");
  // The range is part of the text waited for, so the limits are checked as well: 1-2 follows from
  // the two fleets, and 1-12 for the quadrants from the galaxy size. The last test, with one fleet
  // and size 10, waits for 1-1 and 1-10.
  answer(s, "Fleet Number (1-2)?", "1");
  ASSERT_TRUE(s.waitForText("Fleet Name: Home Guard")) << describeScreen(s);
  answer(s, "Ship Type (1-22)?", "4");
  ASSERT_TRUE(s.waitForText("Ship Type: Frigate")) << describeScreen(s);
  answer(s, "Ship's Name:", "Endeavour");
  answer(s, "Quadrant X-Coordinate (1-12)?", "3");
  answer(s, "Quadrant Y-Coordinate (1-12)?", "4");
  // A fraction, to see that SECTX keeps it while the sector code in LOCATION uses whole numbers.
  answer(s, "Sector X-Coordinate (1-10)?", "5.5");
  answer(s, "Sector Y-Coordinate (1-10)?", "6");
  answer(s, "Course (000-360)?", "45");
  // The limits from here on depend on the ship type: type 4 is offered velocity 0-12 and fuel
  // 0-200, type 22 below velocity 0-0 and fuel 0-1000. Most replies sit on the upper limit, which
  // must be accepted.
  answer(s, "Velocity (0-12)?", "12");
  answer(s, "Fuel (0-200)?", "200");
  answer(s, "Energy (0-1000)?", "900");
  answer(s, "Torpedoes (0-4)?", "4");

  // Ship 2: a Klargon Barge of the Raiders with a culture of its own.
  ASSERT_TRUE(s.waitForText("Ship Number: 2")) << describeScreen(s);
  // The number 2 has been seen by now, so this prompt is not taken from ship 1's form, which words
  // it the same way.
  answer(s, "Side (1-10)?", "2");
  // The last culture in the range is the one that asks for a name.
  answer(s, "Culture (1-11)?", "11");
  ASSERT_TRUE(s.waitForText("Culture Name:")) << describeScreen(s);
  s.type("Pirates");
  s.sendKeys({"Enter"});
  answer(s, "Fleet Number (1-2)?", "2");
  answer(s, "Ship Type (1-22)?", "22");
  answer(s, "Ship's Name:", "Hauler");
  answer(s, "Quadrant X-Coordinate (1-12)?", "12");
  answer(s, "Quadrant Y-Coordinate (1-12)?", "12");
  answer(s, "Sector X-Coordinate (1-10)?", "10");
  answer(s, "Sector Y-Coordinate (1-10)?", "10");
  answer(s, "Course (000-360)?", "360");
  answer(s, "Velocity (0-0)?", "0");
  answer(s, "Fuel (0-1000)?", "1000");
  answer(s, "Energy (0-100)?", "100");

  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec) << describeScreen(s);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  ASSERT_TRUE(rec->chain);
  GameState h;
  ASSERT_TRUE(decodeChain(std::vector<uint8_t>(rec->chain->begin(), rec->chain->end()), h));
  // The last picture, the screen the commit of the last ship cleared (blank
  // in white on blue, the cursor at its top), stays on the normal screen
  // until the game writes.
  ASSERT_TRUE(TmuxSession::waitUntil([&] {
    auto c = s.cursor();
    return c.row == 1 && c.col == 1 && c.visible;
  })) << describeScreen(s);
  // Empty strings match blank rows, so the colour has to be checked separately, by the code for a
  // blue background.
  EXPECT_EQ(s.screen(), std::vector<std::string>(25));
  EXPECT_NE(s.screenWithAttributes().find("\x1b[44m"), std::string::npos);
  EXPECT_FALSE(s.alternateScreenOn());
  s.releaseStandIn();
  EXPECT_EQ(s.waitForExit(), 0);

  EXPECT_EQ(h.PROGMODE, 1);
  EXPECT_EQ(h.STARDATE, 2805);
  EXPECT_EQ(h.QUADSIZE, 12);
  EXPECT_EQ(h.TOTFLEETNUM, 2);
  EXPECT_EQ(h.TOTSHIPNUM, 2);
  EXPECT_EQ(h.TOTPLAYERNUM, 1);
  ASSERT_EQ(h.PLAYERNAME.ubound(), 1);
  EXPECT_EQ(h.PLAYERNAME(1), "Creator");
  ASSERT_EQ(h.FLEET.ubound(), 2);
  // The name field is 60 characters wide: 10 typed and 50 blanks here, 7 and 53 for the other
  // fleet.
  EXPECT_EQ(h.FLEET(1).FLEETNAME.str(), "Home Guard" + std::string(50, ' '));
  EXPECT_EQ(h.FLEET(2).FLEETNAME.str(), "Raiders" + std::string(53, ' '));
  EXPECT_EQ(h.FLEET(1).SHIPCOUNT, 1);
  EXPECT_EQ(h.FLEET(2).SHIPCOUNT, 1);
  ASSERT_EQ(h.SHIP.ubound(), 2);

  const SHIPS& a = h.SHIP(1);
  EXPECT_EQ(a.SIDENUM, 1);
  // Exactly the ten characters of the field, so no blanks follow; the seven of "Pirates" below are
  // filled up with three.
  EXPECT_EQ(a.CULTURENAME.str(), "Federation");
  EXPECT_EQ(a.FLEETNUM, 1);
  EXPECT_EQ(a.SHIPTYPE, 4);
  EXPECT_EQ(a.CLASSNAME.str(), "Frigate       ");
  EXPECT_EQ(a.SHIPNAME.str(), "Endeavour" + std::string(16, ' '));
  EXPECT_EQ(a.QUADX, 3);
  EXPECT_EQ(a.QUADY, 4);
  EXPECT_EQ(a.SECTX, 5.5f);
  EXPECT_EQ(a.SECTY, 6.0f);
  EXPECT_EQ(a.COURSE, 45);
  // One course was typed, and it fills both COURSE and NEWCOURSE.
  EXPECT_EQ(a.NEWCOURSE, 45);
  EXPECT_EQ(a.VELOCITY, 12);
  EXPECT_EQ(a.FUEL, 200);
  EXPECT_EQ(a.ENERGY, 900);
  EXPECT_EQ(a.TORPEDOES, 4);

  const SHIPS& b = h.SHIP(2);
  EXPECT_EQ(b.SIDENUM, 2);
  EXPECT_EQ(b.CULTURENAME.str(), "Pirates   ");
  EXPECT_EQ(b.FLEETNUM, 2);
  // Not typed by anyone: it comes with the ship type.
  EXPECT_EQ(b.SYMBOL.str(), "-O-");
  EXPECT_EQ(b.SHIPNAME.str(), "Hauler" + std::string(19, ' '));
  // 360 is kept as typed, not turned into 0.
  EXPECT_EQ(b.COURSE, 360);
  EXPECT_EQ(b.FUEL, 1000);
  EXPECT_EQ(b.ENERGY, 100);

  // 144 stars, then the ships at the ends of their quadrants' texts: sector
  // (5.5, 6) is code 46 (4.5 rounds to 4), sector (10, 10) is 100.
  const std::string& q34 = h.LOCATION(3, 4);
  // Each entry is two bytes, an object and its sector code, (x - 1) * 10 + y. For ship 1 that is 4
  // * 10 + 6 = 46, or 0x2E, and for ship 2 it is 9 * 10 + 10 = 100, or 0x64.
  ASSERT_GE(q34.size(), 2u);
  EXPECT_EQ(q34.substr(q34.size() - 2), std::string("\x01\x2e", 2));
  const std::string& q1212 = h.LOCATION(12, 12);
  ASSERT_GE(q1212.size(), 2u);
  EXPECT_EQ(q1212.substr(q1212.size() - 2), std::string("\x02\x64", 2));
  size_t stars = 0;
  // Steps of two look at the object byte alone, where 0xFF marks a star. The sum covers all 12 by
  // 12 quadrants and does not ask how the stars are spread.
  for (int x = 1; x <= 12; ++x)
    for (int y = 1; y <= 12; ++y)
      for (size_t k = 0; k < h.LOCATION(x, y).size(); k += 2)
        stars += h.LOCATION(x, y)[k] == '\xff';
  EXPECT_EQ(stars, 144u);
  for (int d = 1; d <= 39; ++d) EXPECT_EQ(h.CONTROL(2, d), h.STATUS(2, d)) << d;
}

// Had a shell read the folder's name as part of a command, $(touch INJECTED) would have made a
// file. The name also holds both kinds of quotes, blanks and an ampersand, each of which would
// break a command line put together without quoting.
TEST(VxcreateE2E, StartsTheGameBesideItInAFolderWithQuotesBlanksAndShellCharacters) {
  TmuxSession s("my \"Vexaria\" games $(touch INJECTED) & 'more'");
  s.addProgram("VXCREATE");
  s.addStandIn("VX");
  s.start("VXCREATE");
  ASSERT_TRUE(s.waitForText("Do you want Instructions (y or n)?")) << describeScreen(s);
  s.type("n");
  answer(s, "Stardate:", "2805");
  answer(s, "Galaxy Size (10-70)?", "10");
  answer(s, "Number of Fleets (1-250)?", "1");
  answer(s, "Number of Ships (1-250)?", "1");
  answer(s, "Fleet 1 Name:", "Solo");
  answer(s, "Side (1-10)?", "1");
  answer(s, "Culture (1-11)?", "1");
  answer(s, "Fleet Number (1-1)?", "1");
  answer(s, "Ship Type (1-22)?", "22");
  answer(s, "Ship's Name:", "Hauler");
  answer(s, "Quadrant X-Coordinate (1-10)?", "1");
  answer(s, "Quadrant Y-Coordinate (1-10)?", "1");
  answer(s, "Sector X-Coordinate (1-10)?", "1");
  answer(s, "Sector Y-Coordinate (1-10)?", "1");
  answer(s, "Course (000-360)?", "0");
  // Type 22 allows no velocity but 0; the zeros after it try the lower limits of fuel and energy.
  answer(s, "Velocity (0-0)?", "0");
  answer(s, "Fuel (0-1000)?", "0");
  answer(s, "Energy (0-100)?", "0");

  auto rec = s.waitForStandIn();
  ASSERT_TRUE(rec) << describeScreen(s);
  EXPECT_EQ(rec->args, std::vector<std::string>{"/CHAIN"});
  EXPECT_TRUE(rec->chain);
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_FALSE(s.fileExists("INJECTED"));
}

}  // namespace
}  // namespace vx::e2e
