/*
 * Checks the chain file, which carries a GameState from one program to the next, from its bytes up
 * to its use at start and hand-over. The first tests call encodeChain and decodeChain directly, on
 * built states and on bytes made by hand. The later ones run PeChain, START and Kaldron on a
 * TestRuntime, with a scratch folder in which the plain name VXCHAIN.TMP is looked up. Reading
 * consumes the file: START deletes it once asked for it, whether or not it decodes. fullState
 * supplies the state that most of the comparisons rest on.
 */
#include "frontend/chain.h"

#include <gtest/gtest.h>

#include "frontend/kaldron.h"
#include "frontend/startup.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

using testing::runProgram;
using testing::ScratchDir;
using testing::TestRuntime;

// The scratch folder reads and writes strings. Building from iterators keeps the zero bytes, of
// which the file has many.
std::string asText(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

// A state with every array dimensioned and something in each.
GameState fullState() {
  GameState s;
  s.DEBUG = 1;
  s.PROGMODE = 1;
  // The sizes and totals agree with the bounds given to the arrays below, such as 2 for SHIP and 1
  // for FLEET.
  s.QUADSIZE = 2;
  s.STARDATE = 2431;
  s.TOTFLEETNUM = 1;
  s.TOTPLAYERNUM = 2;
  s.TOTSHIPNUM = 2;
  s.TOTSIDENUM = 3;
  s.TURN = 7;
  s.M1.ACTION = 2;
  // Not zero, so that the truncation test can tell a CHOICE that was read from one that was cut
  // off.
  s.M1.CHOICE = -1;
  // Bounds are inclusive and start at 0, so this makes 3 * 11 = 33 elements.
  s.C.dim(2, 10);
  s.C(1, 1) = -1;
  for (auto* a : {&s.CONTROL, &s.DAMGE, &s.STATUS}) {
    a->dim(2, 39);
    (*a)(2, 39) = 4;
  }
  s.DIRECTION.dim(2, 2);
  s.DIRECTION(1, 2) = 90;
  s.DISTANCE.dim(2, 2);
  s.DISTANCE(2, 1) = 12;
  s.Q.dim(10, 10);
  s.Q(10, 10) = 255;
  s.LOCATION.dim(2, 2);
  s.LOCATION(1, 2) = std::string("\xff\x2d\x01\x64", 4);
  s.MESSAGE.dim(2);
  // The length must be given, or the text would end at its leading zero byte and be empty. Element
  // 0 is used on purpose, as it is stored like the others.
  s.MESSAGE(0) = std::string("\0z", 2);
  s.PLAYERNAME.dim(2);
  s.PLAYERNAME(1) = "Creator";
  s.FLEET.dim(1);
  s.FLEET(1).FLEETNAME = "Home";
  s.SHIP.dim(2);
  s.SHIP(2).SHIPNAME = "Vigil";
  s.SHIP(2).SECTX = 3.5f;
  return s;
}

// 44 bytes of scalars and M1, then a two-byte flag of 0 for each of the 12 arrays: 44 + 24 = 68.
TEST(ChainFile, NothingDimensionedIs68ZeroBytes) {
  EXPECT_EQ(encodeChain(GameState{}), std::vector<uint8_t>(68, 0));
}

TEST(ChainFile, TwoIndexBlockLayout) {
  GameState s;
  s.C.dim(2, 10);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 10; ++j) s.C(i, j) = static_cast<int16_t>(i * 100 + j);
  std::vector<uint8_t> b = encodeChain(s);
  // C's empty flag (2 bytes) gives way to a block of 76: flag 2, two bounds 8, and 33 elements of
  // 2 bytes each, 66.
  ASSERT_EQ(b.size(), 68u - 2 + 76);
  rt::ByteReader r(b.data() + 44, b.size() - 44);
  EXPECT_EQ(r.i16(), -1);
  EXPECT_EQ(r.i32(), 2);
  EXPECT_EQ(r.i32(), 10);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 10; ++j) ASSERT_EQ(r.i16(), i * 100 + j);
  EXPECT_EQ(r.i16(), 0);  // CONTROL absent
}

TEST(ChainFile, TextElementsAreLengthAndRawBytes) {
  GameState s;
  s.LOCATION.dim(0, 0);
  s.LOCATION(0, 0) = std::string("\xff\x2d", 2);
  std::vector<uint8_t> b = encodeChain(s);
  // Seven absent blocks, then LOCATION.
  size_t at = 44 + 7 * 2;
  // The flag -1, the bounds 0 and 0, the length 2 in four bytes, and then the text with no
  // terminator or padding.
  std::vector<uint8_t> expected{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0x2D};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + static_cast<long>(at),
                                 b.begin() + static_cast<long>(at + expected.size())),
            expected);
}

TEST(ChainFile, RoundTripRestoresEverythingByteForByte) {
  GameState s = fullState();
  GameState back;
  ASSERT_TRUE(decodeChain(encodeChain(s), back));
  EXPECT_EQ(back, s);
  // Compares by bytes too, so the result does not rest on GameState's comparison alone.
  EXPECT_EQ(encodeChain(back), encodeChain(s));
  GameState partial;
  // SHIP is the last block, so the reader has to step over the flag of every absent one to reach
  // it.
  partial.SHIP.dim(1);
  GameState back2;
  ASSERT_TRUE(decodeChain(encodeChain(partial), back2));
  EXPECT_TRUE(back2.SHIP.dimensioned());
  EXPECT_FALSE(back2.FLEET.dimensioned());
  EXPECT_FALSE(back2.C.dimensioned());
}

TEST(ChainFile, AnyNonZeroFlagMeansPresent) {
  std::vector<uint8_t> b(68, 0);
  // C with flag 1 and bounds 0, 0, one element 5.
  std::vector<uint8_t> block{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
  // The two-byte flag of C is taken out and the 12-byte block put in its place. The writer itself
  // uses -1 as the flag, not 1.
  b.erase(b.begin() + 44, b.begin() + 46);
  b.insert(b.begin() + 44, block.begin(), block.end());
  GameState s;
  ASSERT_TRUE(decodeChain(b, s));
  ASSERT_TRUE(s.C.dimensioned());
  EXPECT_EQ(s.C(0, 0), 5);
}

TEST(ChainFile, DamagedFilesAreRefusedWithoutTouchingTheState) {
  std::vector<uint8_t> good = encodeChain(fullState());
  // Builds 44 zero bytes of scalars, C's flag, and then the given bounds and elements, so that the
  // damage lies in the first block.
  auto withC = [](std::vector<uint8_t> tail) {
    std::vector<uint8_t> b(44, 0);
    b.insert(b.end(), {0xFF, 0xFF});
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // The huge bounds would mean about 2^62 elements. Bounds 2 and 10 need 33 elements, or 66 bytes,
  // where only 2 follow. The last case has sound scalars and blocks up to the ships, so it fails
  // late, after much has been read.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"negative bound", withC({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"huge bounds", withC({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"more elements than bytes", withC({2, 0, 0, 0, 10, 0, 0, 0, 1, 0})},
      {"cut inside the ships", std::vector<uint8_t>(good.begin(), good.end() - 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s;
    // Values that none of the damaged files holds: a decoder that wrote into the state before it
    // was done would change them.
    s.TURN = 99;
    s.SHIP.dim(5);
    GameState before = s;
    EXPECT_FALSE(decodeChain(c.bytes, s));
    EXPECT_EQ(s, before);
  }
  // A text whose length is negative or runs past the end.
  GameState t;
  t.PLAYERNAME.dim(1);
  t.PLAYERNAME(1) = "Ann";
  std::vector<uint8_t> b = encodeChain(t);
  // 44 bytes of scalars and M1, nine absent flags, PLAYERNAME's flag and
  // bound, element 0 (length 0), then element 1's length at offset 72.
  ASSERT_EQ(b.size(), 83u);
  ASSERT_EQ(b[72], 3);
  struct Bad {
    size_t at;
    uint8_t value;
  } bads[] = {{75, 0x80}, {72, 8}};  // negative; longer than what is left
  // Offset 75 is the top byte of the little-endian length, so 0x80 makes it negative. A length of
  // 8 is one more than the 7 bytes left after it: the 3 of "Ann" and two absent flags.
  for (const Bad& bad : bads) {
    std::vector<uint8_t> d = b;
    d[bad.at] = bad.value;
    GameState g;
    EXPECT_FALSE(decodeChain(d, g));
    EXPECT_FALSE(g.PLAYERNAME.dimensioned());
  }
}

// A file that ends before a block's flag is accepted, unlike one that ends inside a block, which
// the test above wants refused.
TEST(ChainFile, TruncationAtABlockReadsTheRestAsAbsentAndTrailingBytesAreIgnored) {
  GameState s = fullState();
  std::vector<uint8_t> b = encodeChain(s);
  std::vector<uint8_t> scalarsOnly(b.begin(), b.begin() + 30);  // cut inside M1
  GameState r;
  ASSERT_TRUE(decodeChain(scalarsOnly, r));
  EXPECT_EQ(r.TURN, 7);
  EXPECT_EQ(r.M1.ACTION, 2);
  EXPECT_EQ(r.M1.CHOICE, 0);  // beyond the end: zero
  EXPECT_FALSE(r.C.dimensioned());
  b.insert(b.end(), {1, 2, 3});
  GameState t;
  ASSERT_TRUE(decodeChain(b, t));
  EXPECT_EQ(t, s);
}

TEST(ChainFile, WriterLeavesACompleteFileAndStartsTheTarget) {
  ScratchDir dir;
  // An empty file beside the program path gives the writer a target to start.
  dir.write("VX", "");
  dir.write("VXCHAIN.TMP", std::string(500, 'x'));  // an older, longer file
  TestRuntime t;
  t.setProgramPath((dir.path() / "KALDRON").string());
  GameState s = fullState();
  // Starting the target ends the program, so write() does not come back; an empty result would
  // mean that it did.
  auto end = runProgram([&] {
    PeChain w(t.console(), s);
    w.PETARGET = "VX";
    w.write();
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(dir.read("VXCHAIN.TMP"), asText(encodeChain(s)));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VXCHAIN.TMP.new"));
  ASSERT_TRUE(t.started());
  EXPECT_EQ(t.started()->args, std::vector<std::string>{"/CHAIN"});
}

TEST(StartUp, ChainArgumentMatching) {
  struct Case {
    const char* args;
    bool reads;
  } cases[] = {{" /CHAIN", true},    {" /chain", true}, {" /ChAiN", true}, {" /CHAINED", true},
               {" -x /CHAIN", true}, {" CHAIN", false}, {"", false},       {" /CHAI N", false}};
  // The match ignores case and finds the text anywhere, even with letters after it, but needs the
  // slash and no gap.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(asksForChain(c.args), c.reads);
  }
}

TEST(StartUp, ReadsAndDeletesTheChainFileOnlyWhenAskedAndPresent) {
  ScratchDir dir;
  GameState full = fullState();
  for (bool ask : {false, true}) {
    SCOPED_TRACE(ask);
    // Written again in each round, so that both begin with the file in place.
    dir.write("VXCHAIN.TMP", asText(encodeChain(full)));
    ::setenv("TMP", "/somewhere/", 1);
    TestRuntime t;
    t.setCommandLine(ask ? " /chain" : " other");
    GameState s;
    START(t.console(), s);
    // TMP is emptied in both rounds, whether the chain file is asked for or not.
    EXPECT_EQ(t.console().environment("TMP"), "");
    EXPECT_EQ(s == full, ask);
    EXPECT_EQ(std::filesystem::exists("VXCHAIN.TMP"), !ask);
  }
  // Asked, but no file: nothing happens.
  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  GameState s;
  START(t.console(), s);
  EXPECT_EQ(s, GameState{});
}

TEST(StartUp, DamagedChainFileIsDeletedAndIgnored) {
  ScratchDir dir;
  // Zero scalars, then C's flag and a first bound of -1, which decodeChain refuses.
  dir.write("VXCHAIN.TMP", std::string(44, '\0') + "\xff\xff\xff\xff\xff\xff");
  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  GameState s;
  START(t.console(), s);
  EXPECT_EQ(s, GameState{});
  EXPECT_FALSE(std::filesystem::exists("VXCHAIN.TMP"));
}

TEST(FrontEnd, HandsOnWhatItReadExceptProgmode) {
  ScratchDir dir;
  dir.write("VX", "");
  GameState full = fullState();
  std::string before = asText(encodeChain(full));
  dir.write("VXCHAIN.TMP", before);
  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  t.setProgramPath((dir.path() / "KALDRON").string());
  Kaldron k(t.console());
  // startup reads the file and deletes it, so what is read back below was written by handOver.
  // PROGMODE was 1 in the full state, which makes its change to 0 visible.
  auto end = runProgram([&] {
    k.startup();
    k.handOver();
  });
  ASSERT_TRUE(end);
  std::string after = dir.read("VXCHAIN.TMP");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(2, 2), std::string(2, '\0'));  // PROGMODE now 0
  EXPECT_EQ(after.substr(0, 2), before.substr(0, 2));
  EXPECT_EQ(after.substr(4), before.substr(4));
}

}  // namespace
}  // namespace vx
