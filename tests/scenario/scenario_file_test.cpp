#include "scenario/scenario_file.h"

#include <gtest/gtest.h>

#include "runtime/bytes.h"
#include "scenario_fixture.h"

namespace vx {
namespace {

using test::Consoles;
using test::sampleScenario;

int16_t at(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<int16_t>(b.at(off) | (b.at(off + 1) << 8));
}

// The example of a 10 by 10 galaxy with 2 fleets, 3 ships and 206
// characters of location text.
GameState example() {
  GameState g = sampleScenario(10, 2, 3);
  g.LOCATION(1, 2) = "\x01\x02\x03\x04\x05\x06";
  g.LOCATION(10, 10) = std::string(200, '\xB1');
  g.LOCATION(0, 0) = "not stored";
  return g;
}

TEST(ScenarioCodec, ExampleIsLaidOutByteForByte) {
  GameState g = example();
  std::vector<uint8_t> b = encodeScenario(g);
  ASSERT_EQ(b.size(), 1744u);
  // Header.
  EXPECT_EQ(at(b, 0), 1);
  EXPECT_EQ(at(b, 2), 2317);
  EXPECT_EQ(at(b, 4), 10);
  EXPECT_EQ(at(b, 6), 2);
  EXPECT_EQ(at(b, 8), 3);
  EXPECT_EQ(b[10], 0x0F);
  EXPECT_EQ(b[11], 0x27);
  // Galaxy map: LOCATION(1, 1) is empty, two zero bytes; then (1, 2).
  EXPECT_EQ(b[12], 0);
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(at(b, 14), 6);
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 22), g.LOCATION(1, 2));
  // LOCATION(10, 10) is the last text; the marker closes the section.
  EXPECT_EQ(at(b, 216), 200);
  EXPECT_EQ(at(b, 418), SECTIONMARK);
  // The device tables start at 14 + 2 N^2 + the text: ship 1, device 1 up.
  EXPECT_EQ(at(b, 420), 101);
  EXPECT_EQ(at(b, 422), 102);
  EXPECT_EQ(at(b, 420 + 2 * 39), 201);
  EXPECT_EQ(at(b, 420 + 6 * 39), SECTIONMARK);
  EXPECT_EQ(at(b, 656), -101);  // CONTROL(1, 1)
  EXPECT_EQ(at(b, 892), 1007);  // DAMGE(1, 1)
  // Distances and directions, the second index fastest.
  EXPECT_EQ(at(b, 1126), SECTIONMARK);
  EXPECT_EQ(at(b, 1128), 38);  // DISTANCE(1, 1)
  EXPECT_EQ(at(b, 1130), 39);  // DISTANCE(1, 2)
  EXPECT_EQ(at(b, 1134), 75);  // DISTANCE(2, 1)
  EXPECT_EQ(at(b, 1146), SECTIONMARK);
  EXPECT_EQ(at(b, 1148), 91);  // DIRECTION(1, 1)
  EXPECT_EQ(at(b, 1166), SECTIONMARK);
  // Fleets, then ships, as their records.
  rt::ByteWriter fleet;
  encode(fleet, g.FLEET(1));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1168, b.begin() + 1232), fleet.bytes());
  EXPECT_EQ(at(b, 1296), SECTIONMARK);
  rt::ByteWriter ship;
  encode(ship, g.SHIP(1));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1298, b.begin() + 1446), ship.bytes());
  EXPECT_EQ(at(b, 1742), SECTIONMARK);
}

TEST(ScenarioCodec, ReadsBackWhatWasWrittenFromIndexOneUp) {
  GameState g = example();
  GameState loaded;
  loaded.TURN = 7;
  loaded.PLAYERNAME.dim(1);
  loaded.PLAYERNAME(1) = "Ann";
  loaded.MESSAGE.dim(9);
  loaded.MESSAGE(2) = "old";
  ASSERT_TRUE(decodeScenario(encodeScenario(g), loaded));

  EXPECT_EQ(loaded.STARDATE, 2317);
  EXPECT_EQ(loaded.QUADSIZE, 10);
  EXPECT_EQ(loaded.TOTFLEETNUM, 2);
  EXPECT_EQ(loaded.TOTSHIPNUM, 3);
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      EXPECT_EQ(loaded.LOCATION(i, j), i && j ? g.LOCATION(i, j) : "") << i << "," << j;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 39; ++j) {
      const bool stored = i && j;
      EXPECT_EQ(loaded.STATUS(i, j), stored ? g.STATUS(i, j) : 0);
      EXPECT_EQ(loaded.CONTROL(i, j), stored ? g.CONTROL(i, j) : 0);
      EXPECT_EQ(loaded.DAMGE(i, j), stored ? g.DAMGE(i, j) : 0);
    }
    for (int j = 0; j <= 3; ++j) {
      EXPECT_EQ(loaded.DISTANCE(i, j), i && j ? g.DISTANCE(i, j) : 0);
      EXPECT_EQ(loaded.DIRECTION(i, j), i && j ? g.DIRECTION(i, j) : 0);
    }
    EXPECT_EQ(loaded.SHIP(i), i ? g.SHIP(i) : SHIPS{});
    EXPECT_EQ(loaded.MESSAGE(i), "");
  }
  EXPECT_EQ(loaded.MESSAGE.ubound(), 3);
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(loaded.FLEET(i), i ? g.FLEET(i) : FLEETS{});
  // What the file does not hold is left alone.
  EXPECT_EQ(loaded.TURN, 7);
  EXPECT_EQ(loaded.PLAYERNAME(1), "Ann");
  EXPECT_FALSE(loaded.C.dimensioned());
}

TEST(ScenarioCodec, NoShipsAndNoFleetsStillCloseEverySection) {
  GameState g = sampleScenario(1, 0, 0);
  std::vector<uint8_t> b = encodeScenario(g);
  // Header, one empty quadrant, then eight markers in a row.
  ASSERT_EQ(b.size(), 12u + 2u + 16u);
  EXPECT_EQ(at(b, 12), 0);
  for (size_t off = 14; off < b.size(); off += 2) EXPECT_EQ(at(b, off), SECTIONMARK) << off;
  GameState loaded;
  ASSERT_TRUE(decodeScenario(b, loaded));
  EXPECT_EQ(loaded.SHIP.ubound(), 0);
  EXPECT_EQ(loaded.DISTANCE.ubound1(), 0);
  EXPECT_EQ(loaded.LOCATION(1, 1), "");
}

TEST(ScenarioCodec, SurplusBytesAfterTheLastMarkerAreIgnored) {
  GameState g = example();
  std::vector<uint8_t> b = encodeScenario(g);
  b.insert(b.end(), {0x01, 0x00, 0xFF, 0x7F, 0x0F, 0x27});
  GameState loaded;
  ASSERT_TRUE(decodeScenario(b, loaded));
  EXPECT_EQ(loaded.SHIP(3), g.SHIP(3));
}

TEST(ScenarioCodec, AStateSmallerThanItsCountsIsNotEncoded) {
  GameState g = example();
  g.TOTSHIPNUM = 4;
  EXPECT_THROW(encodeScenario(g), rt::RuntimeError);
  g = example();
  g.LOCATION(2, 2) = std::string(32768, '\x01');
  EXPECT_THROW(encodeScenario(g), rt::RuntimeError);
}

// A damaged file: refused as a whole, the state as it was, and nothing
// dimensioned beyond what the bytes could hold.
TEST(ScenarioCodec, DamagedFilesAreRefusedWithTheStateUntouched) {
  const std::vector<uint8_t> good = encodeScenario(example());
  GameState probe;
  ASSERT_TRUE(decodeScenario(good, probe));
  auto with = [&](size_t off, int16_t v) {
    std::vector<uint8_t> b = good;
    b[off] = static_cast<uint8_t>(v & 0xFF);
    b[off + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"foreign tag", with(0, 2)},
      {"header marker", with(10, 9998)},
      {"negative QUADSIZE", with(4, -1)},
      {"negative TOTFLEETNUM", with(6, -3)},
      {"negative TOTSHIPNUM", with(8, -32768)},
      {"ships too many for the bytes", with(8, 32767)},
      {"galaxy too large for the bytes", with(4, 32767)},
      {"negative LOCATION length", with(14, -6)},
      {"LOCATION longer than the file", with(216, 32767)},
      {"LOCATION length off by one", with(14, 7)},
      {"galaxy marker", with(418, 0)},
      {"status marker", with(654, 1)},
      {"direction marker", with(1166, 9999 + 256)},
      {"fleet marker", with(1296, 0)},
      {"last marker", with(1742, 0)},
      {"truncated by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"truncated in the device tables", std::vector<uint8_t>(good.begin(), good.begin() + 500)},
      {"header alone", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = sampleScenario(2, 1, 1);
    const GameState before = state;
    EXPECT_FALSE(decodeScenario(c.bytes, state));
    EXPECT_TRUE(state == before);
  }
}

// The arrays a file's counts ask for, and its texts, are counted against
// the memory limit before they are made, with index 0 of every array: 2
// bytes an integer (STATUS, CONTROL and DAMGE by 40 devices, DISTANCE and
// DIRECTION ship by ship), 64 a fleet, 152 a ship, 32 a text's object
// (LOCATION, and MESSAGE a ship) and, for a text beyond 15 bytes, its block
// (length + 9 rounded up to 16). A file whose state takes the
// limit exactly is read, and refused one byte under it; the same file with
// one element more is refused up to the limit plus what the element takes,
// and read there.
TEST(ScenarioCodec, TheMemoryLimitIsMetExactlyByEveryKindOfBlock) {
  // N by N quadrants with these texts from (1, 1) on, row by row.
  auto file = [](int16_t n, int16_t f, int16_t s, std::vector<size_t> lengths = {}) {
    GameState g = sampleScenario(n, f, s);
    for (size_t k = 0; k < lengths.size(); ++k)
      g.LOCATION(static_cast<int32_t>(k) / n + 1, static_cast<int32_t>(k) % n + 1) =
          std::string(lengths[k], 'q');
    return encodeScenario(g);
  };
  // No fleet and no ship: FLEET(0), SHIP(0), 3 by 40 device integers, one
  // distance and one direction, MESSAGE(0).
  const uint64_t kNoShips = 64 + 152 + 3 * 40 * 2 + 2 * 2 + 32;
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    uint64_t memory;
    std::vector<uint8_t> oneMore;
    uint64_t more;  // what the element more takes
  } rows[] = {
      {"2-D texts, one quadrant more a side", file(2, 0, 0), 9 * 32 + kNoShips, file(3, 0, 0),
       7 * 32},
      {"texts of 0, 15, 16 and 24 bytes, then 16 for 15", file(2, 0, 0, {0, 15, 16, 24}),
       9 * 32 + 32 + 48 + kNoShips, file(2, 0, 0, {0, 16, 16, 24}), 32},
      {"a text of 23 bytes, then 24", file(1, 0, 0, {23}), 4 * 32 + 32 + kNoShips,
       file(1, 0, 0, {24}), 16},
      {"a text of 32,759 bytes, then 32,760", file(1, 0, 0, {32759}), 4 * 32 + 32768 + kNoShips,
       file(1, 0, 0, {32760}), 16},
      {"1-D fleets", file(0, 2, 0), 32 + 3 * 64 + 152 + 3 * 40 * 2 + 2 * 2 + 32, file(0, 3, 0), 64},
      {"1-D ships, 2-D device and ship tables, 1-D messages", file(0, 0, 2),
       32 + 64 + 3 * 152 + 3 * 3 * 40 * 2 + 2 * 3 * 3 * 2 + 3 * 32, file(0, 0, 3),
       152 + 3 * 40 * 2 + 2 * (16 - 9) * 2 + 32},
      {"a mix", file(2, 1, 1, {0, 16, 24, 100}),
       9 * 32 + 32 + 48 + 112 + 2 * 64 + 2 * 152 + 3 * 2 * 40 * 2 + 2 * 4 * 2 + 2 * 32,
       file(2, 2, 1, {0, 16, 24, 100}), 64},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    struct Read {
      const std::vector<uint8_t>& file;
      uint64_t limit;
      bool loads;
    } reads[] = {
        {row.file, row.memory, true},
        {row.file, row.memory - 1, false},
        {row.oneMore, row.memory + row.more - 1, false},
        {row.oneMore, row.memory + row.more, true},
    };
    for (const Read& r : reads) {
      SCOPED_TRACE(r.limit);
      GameState g;
      EXPECT_EQ(decodeScenario(r.file, g, r.limit), r.loads);
      EXPECT_EQ(g.STARDATE, r.loads ? 2317 : 0);
    }
  }

  // 4096 by 4096 empty quadrants: a 32 MiB file whose 16.8 million texts
  // would take more than the 512 MiB limit.
  rt::ByteWriter w;
  for (int16_t v : {FILETAG, int16_t{1}, int16_t{4096}, int16_t{0}, int16_t{0}, SECTIONMARK})
    w.i16(v);
  w.bytes().resize(w.bytes().size() + 2 * 4096 * 4096, 0);
  for (int i = 0; i < 8; ++i) w.i16(SECTIONMARK);
  GameState g = sampleScenario(2, 1, 1);
  const GameState before = g;
  EXPECT_FALSE(decodeScenario(w.bytes(), g));
  EXPECT_TRUE(g == before);
}

}  // namespace
}  // namespace vx
