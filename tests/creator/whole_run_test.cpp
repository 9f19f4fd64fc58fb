// Whole runs of the creator, from the start-up to the hand-over, and the
// chain file they hand over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "creator_fixture.h"
#include "suite/chain.h"

namespace vx::testing {
namespace {

using CreatorRun = CreatorTest;

std::vector<uint8_t> fileBytes(const std::string& name) {
  // Binary mode keeps the bytes from being translated. A file that cannot be opened yields an
  // empty vector, which the decoding then has to reject.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the whole program and decodes the chain file it handed over.
GameState runToHandOver(TestRuntime& t, VxCreate& c) {
  std::optional<rt::ProgramExit> end;
  // A run that asks for more keys than were scripted throws. Catching it turns a miscounted script
  // into a clear failure, and the caller goes on with an empty state.
  try {
    end = runProgram([&] { c.run(); });
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the run waited for more input than the script holds";
    return {};
  }
  // A hand-over ends the program, so an exit must be reported here, unlike for a single phase,
  // which returns and reports none.
  EXPECT_TRUE(end.has_value());
  EXPECT_TRUE(t.scriptDone());
  EXPECT_TRUE(t.started().has_value());
  // Decoding into a new state makes sure that what the tests look at came from the file and not
  // from the creator's memory.
  GameState handed;
  EXPECT_TRUE(decodeChain(fileBytes(kChainFile), handed));
  return handed;
}

Array2<int16_t> zeros(int u1, int u2) {
  // The expected arrays rest on dim filling every element, index 0 included, with zero.
  Array2<int16_t> a;
  a.dim(u1, u2);
  return a;
}

Array1<std::string> emptyTexts(int u) {
  Array1<std::string> a;
  a.dim(u);
  return a;
}

TEST_F(CreatorRun, AWholeCreationIsHandedOverThroughTheChainFile) {
  t.type("n");                  // no instructions
  // The four digits replace the whole offered date, so the result does not depend on the random
  // number.
  t.type("2750").enter();       // stardate
  replies({"10", "2", "3"});    // galaxy, fleets, ships
  t.type("Red Fleet").enter();  // fleet names
  t.type("Blue Fleet").enter();
  // Ship 1: Federation Patrol of the Red Fleet.
  replies({"1", "1", "1", "1"});
  t.type("Alpha").enter();
  // Quadrant 2, 3, sector 4.5, 5, course, velocity, fuel and energy make eight replies. The
  // Torpedo Craft and the Space Station below take a ninth for their torpedoes.
  replies({"2", "3", "4.5", "5", "90", "8", "100", "500"});
  // Ship 2: a Torpedo Craft of side 2 with a culture of its own.
  replies({"2", "11"});
  t.type("Rogues").enter();
  replies({"2", "3"});
  t.type("Bravo").enter();
  replies({"2", "3", "1", "10", "360", "10", "150", "800", "4"});
  // Ship 3: a Space Station of side 10, Robotron culture, name left blank.
  replies({"10", "5", "2", "13"});
  // Esc leaves the name field, and the name is stored as blanks.
  t.esc();
  replies({"10", "10", "10", "10", "0", "0", "5000", "12000", "150"});

  GameState h = runToHandOver(t, *c);
  EXPECT_EQ(t.started()->path, (dir_ / "VX").string());
  EXPECT_EQ(t.started()->args, std::vector<std::string>{"/CHAIN"});
  // Comparing the decoded state with the one in memory covers the fields that have no check of
  // their own below.
  EXPECT_EQ(h, c->state()) << "the chain file holds the whole state";
  EXPECT_EQ(t.text(), std::string(24, '\n')) << "nothing printed at the hand-over";

  EXPECT_EQ(h.DEBUG, 0);
  EXPECT_EQ(h.PROGMODE, 1);
  EXPECT_EQ(h.STARDATE, 2750);
  EXPECT_EQ(h.QUADSIZE, 10);
  EXPECT_EQ(h.TOTFLEETNUM, 2);
  EXPECT_EQ(h.TOTSHIPNUM, 3);
  EXPECT_EQ(h.TOTPLAYERNUM, 1);
  EXPECT_EQ(h.TOTSIDENUM, 0);
  EXPECT_EQ(h.TURN, 0);
  EXPECT_EQ(h.M1, MENUTYPE{});
  EXPECT_EQ(h.C.ubound1(), 2);
  EXPECT_EQ(h.C(2, 10), 1);
  EXPECT_EQ(h.Q.ubound1(), 10);
  EXPECT_EQ(h.PLAYERNAME(1), "Creator");
  // Messages, distances and directions are sized by the number of ships, three here.
  EXPECT_EQ(h.MESSAGE.ubound(), 3);
  EXPECT_EQ(h.DISTANCE.ubound2(), 3);
  EXPECT_EQ(h.DIRECTION.ubound1(), 3);

  EXPECT_EQ(h.FLEET(1).FLEETNAME.str(), "Red Fleet" + std::string(51, ' '));
  EXPECT_EQ(h.FLEET(2).FLEETNAME.str(), "Blue Fleet" + std::string(50, ' '));
  EXPECT_EQ(h.FLEET(1).SHIPCOUNT, 1);
  // Ships 2 and 3 both chose fleet 2, and each commit adds one to the count.
  EXPECT_EQ(h.FLEET(2).SHIPCOUNT, 2);
  EXPECT_EQ(h.FLEET(1).PLAYER, 1);

  const SHIPS& a = h.SHIP(1);
  EXPECT_EQ(a.PLAYER, 1);
  EXPECT_EQ(a.SIDENUM, 1);
  EXPECT_EQ(a.CULTURENAME.str(), "Federation");
  EXPECT_EQ(a.FLEETNUM, 1);
  EXPECT_EQ(a.SHIPTYPE, 1);
  EXPECT_EQ(a.CLASSNAME.str(), "Patrol        ");
  EXPECT_EQ(a.SYMBOL.str(), "{+}");
  EXPECT_EQ(a.SHIPNAME.str(), "Alpha" + std::string(20, ' '));
  EXPECT_EQ(a.QUADX, 2);
  EXPECT_EQ(a.QUADY, 3);
  EXPECT_EQ(a.SECTX, 4.5f);
  EXPECT_EQ(a.SECTY, 5.0f);
  EXPECT_EQ(a.COURSE, 90);
  EXPECT_EQ(a.NEWCOURSE, 90);
  EXPECT_EQ(a.VELOCITY, 8);
  EXPECT_EQ(a.NEWVELOCITY, 8);
  EXPECT_EQ(a.FUEL, 100);
  EXPECT_EQ(a.ENERGY, 500);
  EXPECT_EQ(a.TORPEDOES, 0);
  // The Patrol's row has no torpedo maximum, so the fit-out leaves the field at the 0 it had.
  EXPECT_EQ(a.MAXTORPEDOES, 0);
  EXPECT_EQ(a.TURNRATE, 60);
  EXPECT_EQ(a.RATING4, 50);
  EXPECT_EQ(a.POINTS, 0);
  EXPECT_EQ(a.ATTACHEDTO, 0);

  const SHIPS& b = h.SHIP(2);
  EXPECT_EQ(b.SIDENUM, 2);
  EXPECT_EQ(b.CULTURENAME.str(), "Rogues    ");
  EXPECT_EQ(b.FLEETNUM, 2);
  EXPECT_EQ(b.CLASSNAME.str(), "Torpedo Craft ");
  EXPECT_EQ(b.SHIPNAME.str(), "Bravo" + std::string(20, ' '));
  EXPECT_EQ(b.SECTX, 1.0f);
  EXPECT_EQ(b.SECTY, 10.0f);
  EXPECT_EQ(b.COURSE, 360);
  EXPECT_EQ(b.TORPEDOES, 4);
  EXPECT_EQ(b.MAXTORPEDOES, 4);
  EXPECT_EQ(b.RATING3, 0);

  const SHIPS& s = h.SHIP(3);
  EXPECT_EQ(s.SIDENUM, 10);
  EXPECT_EQ(s.CULTURENAME.str(), "Robotron  ");
  EXPECT_EQ(s.SHIPNAME.str(), std::string(25, ' '));
  EXPECT_EQ(s.SYMBOL.str(), ">O<");
  // This 0 and the turn rate's below are the untouched defaults, as the Space Station's row gives
  // neither number.
  EXPECT_EQ(s.MAXVELOCITY, 0);
  EXPECT_EQ(s.TURNRATE, 0);
  EXPECT_EQ(s.FUEL, 5000);
  EXPECT_EQ(s.ENERGY, 12000);
  EXPECT_EQ(s.TORPEDOES, 150);

  // Ships 1 and 2 follow the stars of quadrant (2, 3), ship 1 on sector code
  // 45 (sector X 4.5 less 1 rounds to 4), ship 2 on 10; ship 3 ends (10, 10).
  const std::string& q23 = h.LOCATION(2, 3);
  // The size is unsigned, so the subtraction in the next check would wrap round on a shorter
  // string; the assertion stops the test first.
  ASSERT_GE(q23.size(), 4u);
  // Ship 1's code is 4 * 10 + 5 = 45. Ship 2 at 1, 10 gets 0 * 10 + 10 = 10.
  EXPECT_EQ(q23.substr(q23.size() - 4), std::string("\x01\x2d\x02\x0a", 4));
  // The loop stops before the four bytes of the two ships and steps by two, so it looks at the
  // first byte of each star's pair.
  for (size_t k = 0; k + 4 < q23.size(); k += 2) EXPECT_EQ(q23[k], '\xff');
  const std::string& q1010 = h.LOCATION(10, 10);
  EXPECT_EQ(q1010.substr(q1010.size() - 2), std::string("\x03\x64", 2));
  size_t stars = 0;
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y)
      for (size_t k = 0; k < h.LOCATION(x, y).size(); k += 2)
        stars += h.LOCATION(x, y)[k] == '\xff';
  // Just the total is fixed here; how the stars are spread over the hundred quadrants is left
  // open.
  EXPECT_EQ(stars, 100u);

  for (int16_t i = 1; i <= 3; ++i)
    for (int d = 0; d <= 39; ++d) {
      EXPECT_EQ(h.CONTROL(i, d), h.STATUS(i, d)) << i << "," << d;
      EXPECT_EQ(h.DAMGE(i, d), 0);
    }
  // One device of each ship shows its own type's row: 24 and 28 are fitted and off, while 9 is not
  // fitted on a Space Station.
  EXPECT_EQ(h.STATUS(1, 24), 2);
  EXPECT_EQ(h.STATUS(2, 28), 2);
  EXPECT_EQ(h.STATUS(3, 9), -1);
}

TEST_F(CreatorRun, AStartWithAChainFileStillBuildsTheScenarioAtItsOwnBounds) {
  // A chain file of an earlier game, with larger arrays full of values.
  GameState old;
  old.TOTSIDENUM = 3;
  old.TURN = 12;
  old.M1.CHOICE = 2;
  old.QUADSIZE = 30;
  old.TOTSHIPNUM = 9;
  // The old bounds are larger than the creator's own, so an array that was kept instead of
  // dimensioned again shows by its bounds.
  old.C.dim(5, 20);
  old.C(5, 20) = 7;
  old.Q.dim(12, 12);
  old.Q(3, 3) = 44;
  old.LOCATION.dim(30, 30);
  old.LOCATION(1, 1) = "\x05\x05";
  old.MESSAGE.dim(9);
  old.MESSAGE(1) = "old news";
  old.PLAYERNAME.dim(3);
  old.PLAYERNAME(1) = "Ann";
  old.FLEET.dim(4);
  old.FLEET(1).SHIPCOUNT = 9;
  old.SHIP.dim(9);
  old.SHIP(1).FUEL = 99;
  old.SHIP(1).POINTS = 1000;
  for (auto* a : {&old.STATUS, &old.CONTROL, &old.DAMGE}) {
    a->dim(9, 39);
    (*a)(1, 5) = 3;
  }
  old.DISTANCE.dim(9, 9);
  old.DISTANCE(1, 2) = 17;
  old.DIRECTION.dim(9, 9);
  old.DIRECTION(1, 2) = 45;
  {
    // The temporary stream is closed at the end of the write statement, so the file is complete
    // before the run reads it.
    std::vector<uint8_t> bytes = encodeChain(old);
    std::ofstream(kChainFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // This is the same switch that the creator passes when it starts the game, here with the blank
  // that precedes arguments in a DOS command line.
  t.setCommandLine(" /CHAIN");
  // The n declines the instructions and Enter keeps the offered stardate.
  t.type("n").enter();
  replies({"10", "1", "1"});
  t.enter();
  replies({"1", "1", "1", "1"});
  t.enter();
  replies({"1", "1", "1", "1", "0", "0", "0", "0"});

  GameState h = runToHandOver(t, *c);
  // Every array comes out at the creator's bounds, with nothing of the
  // earlier game left in it.
  EXPECT_EQ(h.C.ubound1(), 2);
  EXPECT_EQ(h.C.ubound2(), 10);
  EXPECT_EQ(h.Q, zeros(10, 10));
  EXPECT_EQ(h.LOCATION.ubound1(), 10);
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y)
      for (size_t k = 0; k < h.LOCATION(x, y).size(); k += 2)
        EXPECT_TRUE(h.LOCATION(x, y)[k] == '\xff' || h.LOCATION(x, y)[k] == '\x01');
  EXPECT_EQ(h.MESSAGE, emptyTexts(1));
  EXPECT_EQ(h.PLAYERNAME.ubound(), 1);
  EXPECT_EQ(h.PLAYERNAME(1), "Creator");
  EXPECT_EQ(h.FLEET.ubound(), 1);
  // A fleet carried over from the old file would show 10 here, its 9 ships and the new one.
  EXPECT_EQ(h.FLEET(1).SHIPCOUNT, 1);
  EXPECT_EQ(h.SHIP.ubound(), 1);
  EXPECT_EQ(h.SHIP(1).POINTS, 0);
  // Element 0 is not a ship of the scenario and must be as empty as a new record.
  EXPECT_EQ(h.SHIP(0), SHIPS{});
  EXPECT_EQ(h.STATUS.ubound1(), 1);
  EXPECT_EQ(h.DAMGE, zeros(1, 39));
  EXPECT_EQ(h.DISTANCE, zeros(1, 1));
  EXPECT_EQ(h.DIRECTION, zeros(1, 1));
  EXPECT_EQ(h.CONTROL(1, 5), h.STATUS(1, 5));
  EXPECT_EQ(h.QUADSIZE, 10);
  EXPECT_EQ(h.TOTSHIPNUM, 1);
  // What the creator never sets keeps the value the chain file brought.
  EXPECT_EQ(h.TOTSIDENUM, 3);
  EXPECT_EQ(h.TURN, 12);
  EXPECT_EQ(h.M1.CHOICE, 2);
}

TEST_F(CreatorRun, F10EndsTheRunWithoutAChainFile) {
  t.type("n").enter();
  // Size and fleets are answered, so F10 arrives at the prompt for the number of ships, with the
  // state half filled.
  replies({"10", "1"});
  t.f10();
  auto end = runProgram([&] { c->run(); });
  ASSERT_TRUE(end.has_value());
  // The exit must name F10 as its cause, since a hand-over ends the program with an exit as well.
  EXPECT_EQ(end->how, rt::ProgramExit::How::F10);
  EXPECT_FALSE(std::filesystem::exists(kChainFile));
  EXPECT_FALSE(t.started().has_value());
}

}  // namespace
}  // namespace vx::testing
