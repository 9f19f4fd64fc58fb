#include "suite/chain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "runtime/testing/test_runtime.h"
#include "suite/startup.h"
#include "tests/support/file_permissions.h"
#include "tests/support/full_state.h"
#include "tests/support/scratch_dir.h"

namespace vx {
namespace {

using test::fullState;
using test::scalarsSet;
using testing::runProgram;
using testing::ScratchDir;
using testing::TestRuntime;

std::string asText(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

TEST(ChainFile, NothingDimensionedIs68ZeroBytes) {
  EXPECT_EQ(encodeChain(GameState{}), std::vector<uint8_t>(68, 0));
}

TEST(ChainFile, TwoIndexBlockLayout) {
  GameState s;
  s.C.dim(2, 10);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 10; ++j) s.C(i, j) = static_cast<int16_t>(i * 100 + j);
  std::vector<uint8_t> b = encodeChain(s);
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
  EXPECT_EQ(encodeChain(back), encodeChain(s));
  GameState partial;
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
  b.erase(b.begin() + 44, b.begin() + 46);
  b.insert(b.begin() + 44, block.begin(), block.end());
  GameState s;
  ASSERT_TRUE(decodeChain(b, s));
  ASSERT_TRUE(s.C.dimensioned());
  EXPECT_EQ(s.C(0, 0), 5);
}

TEST(ChainFile, DamagedFilesAreRefusedWithoutTouchingTheState) {
  auto withC = [](std::vector<uint8_t> tail) {
    std::vector<uint8_t> b(44, 0);
    b.insert(b.end(), {0xFF, 0xFF});
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // PLAYERNAME alone, bound 1: element 1's length is at offset 72.
  GameState named;
  named.PLAYERNAME.dim(1);
  named.PLAYERNAME(1) = "Ann";
  std::vector<uint8_t> negativeLength = encodeChain(named);
  ASSERT_EQ(negativeLength.size(), 83u);
  ASSERT_EQ(negativeLength[72], 3);
  negativeLength[75] = 0x80;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"negative bound", withC({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
      {"negative second bound", withC({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"negative text length", negativeLength},
      // Zero-filled past the end, these would take far more memory than any
      // state does.
      {"huge bounds, nothing after them", withC({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"huge text, cut short",
       std::vector<uint8_t>(negativeLength.begin(), negativeLength.begin() + 72)},
  };
  cases[4].bytes.insert(cases[4].bytes.end(), {0xFF, 0xFF, 0xFF, 0x7F, 'A'});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s;
    s.TURN = 99;
    s.SHIP.dim(5);
    s.SHIP(5).SHIPNAME = "Kept";
    GameState before = s;
    EXPECT_FALSE(decodeChain(c.bytes, s));
    EXPECT_EQ(s, before);
  }
}

// A small state whose chain file is 423 bytes: the scalars and M1 (0-43);
// C with bounds 1 and 2 (flag 44, bounds 46 and 50, elements 54-65); six
// absent flags (66-77); LOCATION with bounds 0 and 1 (flag 78, bounds 80
// and 84, lengths 88 and 92, text bytes 96-99); MESSAGE absent (100);
// PLAYERNAME with bound 1 (flag 102, bound 104, lengths 108 and 112, "Ann"
// 116-118); FLEET absent (119); SHIP with bound 1 (flag 121, bound 123,
// record 0 at 127, record 1 at 275 with its SHIPNAME at 305).
GameState cutFixture() {
  GameState s = scalarsSet();
  s.C.dim(1, 2);
  const int16_t c[2][3] = {{11, 12, 515}, {21, 22, 23}};  // 515: bytes 03 02
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j) s.C(i, j) = c[i][j];
  s.LOCATION.dim(0, 1);
  s.LOCATION(0, 1) = std::string("\xff\x2d\x01\x64", 4);
  s.PLAYERNAME.dim(1);
  s.PLAYERNAME(1) = "Ann";
  s.SHIP.dim(1);
  s.SHIP(1).PLAYER = 1;
  s.SHIP(1).SHIPNAME = "Vigil";
  return s;
}

TEST(ChainFile, AFileCutShortReadsAsZeroBytesFromItsEndOn) {
  const std::vector<uint8_t> file = encodeChain(cutFixture());
  ASSERT_EQ(file.size(), 423u);

  // The program's FLEET, which the file marks absent, stays as it was.
  Array1<FLEETS> programFleet;
  programFleet.dim(3);
  programFleet(2).PLAYER = 5;
  auto upToM1 = [&] {
    GameState g = scalarsSet();
    g.FLEET = programFleet;
    return g;
  };
  auto withC = [&](std::vector<int16_t> row0, std::vector<int16_t> row1) {
    GameState g = upToM1();
    g.C.dim(1, static_cast<int32_t>(row0.size()) - 1);
    for (size_t j = 0; j < row0.size(); ++j) {
      g.C(0, static_cast<int32_t>(j)) = row0[j];
      g.C(1, static_cast<int32_t>(j)) = row1[j];
    }
    return g;
  };
  auto fullC = [&] { return withC({11, 12, 515}, {21, 22, 23}); };
  auto withLocation = [&](std::string second) {
    GameState g = fullC();
    g.LOCATION.dim(0, 1);
    g.LOCATION(0, 1) = second;
    return g;
  };
  auto upToShips = [&] {
    GameState g = withLocation(std::string("\xff\x2d\x01\x64", 4));
    g.PLAYERNAME.dim(1);
    g.PLAYERNAME(1) = "Ann";
    return g;
  };

  struct Case {
    const char* name;
    size_t length;
    GameState expected;
  };
  std::vector<Case> cases;
  {
    GameState g;
    g.DEBUG = 1;
    g.PROGMODE = 1;
    g.QUADSIZE = 2;
    g.STARDATE = 0x7F;  // its low byte alone
    g.FLEET = programFleet;
    cases.push_back({"inside the scalars", 7, g});
  }
  {
    GameState g = upToM1();
    g.M1.CHOICE = 0;
    cases.push_back({"inside M1", 20, g});
  }
  {
    GameState g = upToM1();
    g.C.dim(1, 0);  // the second bound lies beyond the end
    cases.push_back({"inside a bound", 48, g});
  }
  cases.push_back({"inside an array's elements", 59, withC({11, 12, 3}, {0, 0, 0})});
  cases.push_back({"at a block's flag", 78, fullC()});
  {
    GameState g = fullC();
    g.LOCATION.dim(0, 0);
    cases.push_back({"right after a flag", 80, g});
    cases.push_back({"inside a flag (FF, then a zero byte: present)", 79, g});
  }
  cases.push_back({"inside a text's length", 93, withLocation(std::string(4, '\0'))});
  cases.push_back({"inside a text", 98, withLocation(std::string("\xff\x2d\0\0", 4))});
  {
    GameState g = upToShips();
    g.SHIP.dim(0);
    cases.push_back({"right after a flag of records", 123, g});
  }
  {
    GameState g = upToShips();
    g.SHIP.dim(1);
    g.SHIP(1).PLAYER = 1;
    auto& name = g.SHIP(1).SHIPNAME.bytes();
    name[0] = 'V';
    name[1] = 'i';
    name[2] = 'g';
    cases.push_back({"inside a record", 308, g});
  }
  cases.push_back({"empty", 0, [&] {
                     GameState g;
                     g.FLEET = programFleet;
                     return g;
                   }()});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s;
    s.FLEET = programFleet;
    s.TURN = 99;
    ASSERT_TRUE(decodeChain(
        std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(c.length)), s));
    EXPECT_EQ(s, c.expected);
  }
}

TEST(ChainFile, BytesAfterTheLastBlockAreIgnored) {
  GameState s = fullState();
  std::vector<uint8_t> b = encodeChain(s);
  b.insert(b.end(), {1, 2, 3});
  GameState t;
  ASSERT_TRUE(decodeChain(b, t));
  EXPECT_EQ(t, s);
}

// The memory limit's exact edges, for every kind of block: a file whose
// state takes the limit exactly is read, and refused one byte under it;
// the same file with one element more is refused up to the limit plus what
// the element takes, and read there. Memory as the README counts it:
// 2 bytes an integer, 64 a fleet, 152 a ship, 32 a text's object and, for
// a text beyond 15 bytes, its block (length + 9 rounded up to 16; from
// 128 KiB on, 8 bytes more rounded up to 4 KiB). Elements a file
// declares and ends before count as much as those it holds.
TEST(ChainFile, TheMemoryLimitIsMetExactlyByEveryKindOfBlock) {
  auto texts = [](const std::vector<size_t>& lengths) {
    GameState g;
    g.LOCATION.dim(0, static_cast<int32_t>(lengths.size()) - 1);
    int32_t j = 0;
    for (size_t n : lengths) g.LOCATION(0, j++) = std::string(n, 't');
    return encodeChain(g);
  };
  auto messages = [](const std::vector<size_t>& lengths) {
    GameState g;
    g.MESSAGE.dim(static_cast<int32_t>(lengths.size()) - 1);
    int32_t i = 0;
    for (size_t n : lengths) g.MESSAGE(i++) = std::string(n, 'm');
    return encodeChain(g);
  };
  // A file cut right after the bounds of its one present block: all of the
  // block's elements lie beyond its end.
  auto declared = [](std::vector<uint8_t> file, size_t blockAt, size_t boundBytes) {
    file.resize(blockAt + 2 + boundBytes);
    return file;
  };
  auto integers = [](int32_t u1, int32_t u2) {
    GameState g;
    g.C.dim(u1, u2);
    g.C(u1, u2) = 7;
    return encodeChain(g);
  };
  auto fleets = [](int32_t u) {
    GameState g;
    g.FLEET.dim(u);
    return encodeChain(g);
  };
  auto ships = [](int32_t u) {
    GameState g;
    g.SHIP.dim(u);
    return encodeChain(g);
  };
  auto mix = [](int32_t shipBound) {
    GameState g;
    g.C.dim(2, 10);
    g.DIRECTION.dim(3, 3);
    g.LOCATION.dim(1, 1);
    g.LOCATION(0, 1) = std::string(16, 'a');
    g.LOCATION(1, 0) = std::string(24, 'b');
    g.LOCATION(1, 1) = std::string(100, 'c');
    g.MESSAGE.dim(1);
    g.MESSAGE(1) = std::string(20, 'd');
    g.FLEET.dim(0);
    g.SHIP.dim(shipBound);
    return encodeChain(g);
  };
  // Where a block lies when the blocks before it are absent.
  const size_t kCAt = 44, kLocationAt = 44 + 7 * 2, kMessageAt = 44 + 8 * 2, kShipAt = 44 + 11 * 2;
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    uint64_t memory;
    std::vector<uint8_t> oneMore;
    uint64_t more;  // what the element more takes
  } rows[] = {
      {"2-D integers, second index", integers(0, 9), 10 * 2, integers(0, 10), 2},
      {"2-D integers, first index", integers(9, 0), 10 * 2, integers(10, 0), 2},
      {"2-D integers, both indices", integers(2, 10), 33 * 2, integers(3, 10), 11 * 2},
      {"2-D integers declared", declared(integers(0, 9), kCAt, 8), 10 * 2,
       declared(integers(0, 10), kCAt, 8), 2},
      {"2-D texts of 0, 15, 16, 23 and 24 bytes", texts({0, 15, 16, 23, 24}), 5 * 32 + 32 + 32 + 48,
       texts({0, 15, 16, 23, 24, 0}), 32},
      {"a text of 15 bytes, then 16", texts({15}), 32, texts({16}), 32},
      {"a text of 23 bytes, then 24", texts({23}), 32 + 32, texts({24}), 16},
      {"a text of 131,047 bytes, then 131,048 (a block of its own)", texts({131047}), 32 + 131056,
       texts({131048}), 135168 - 131056},
      {"2-D texts declared", declared(texts(std::vector<size_t>(10, 0)), kLocationAt, 8), 10 * 32,
       declared(texts(std::vector<size_t>(11, 0)), kLocationAt, 8), 32},
      {"1-D texts of 0, 16 and 40 bytes", messages({0, 16, 40}), 3 * 32 + 32 + 64,
       messages({0, 16, 40, 0}), 32},
      {"1-D texts declared", declared(messages({0, 0, 0, 0, 0}), kMessageAt, 4), 5 * 32,
       declared(messages({0, 0, 0, 0, 0, 0}), kMessageAt, 4), 32},
      {"fleets", fleets(2), 3 * 64, fleets(3), 64},
      {"ships", ships(1), 2 * 152, ships(2), 152},
      {"ships declared", declared(ships(9), kShipAt, 4), 10 * 152, declared(ships(10), kShipAt, 4),
       152},
      {"a mix of blocks", mix(0), 33 * 2 + 16 * 2 + 4 * 32 + 32 + 48 + 112 + 2 * 32 + 32 + 64 + 152,
       mix(1), 152},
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
      GameState s;
      s.TURN = 99;
      EXPECT_EQ(decodeChain(r.file, s, r.limit), r.loads);
      EXPECT_EQ(s.TURN, r.loads ? 0 : 99);
    }
  }

  // The limit itself, 512 MiB: 4096 by 4096 empty texts of 32 bytes are the
  // most a file may declare, and a row more is refused at once, before any
  // of them is made.
  auto declaring = [](uint16_t u1, uint16_t u2) {
    std::vector<uint8_t> b(kLocationAt, 0);
    b.insert(b.end(), {0xFF, 0xFF, static_cast<uint8_t>(u1 & 0xFF), static_cast<uint8_t>(u1 >> 8),
                       0, 0, static_cast<uint8_t>(u2 & 0xFF), static_cast<uint8_t>(u2 >> 8), 0, 0});
    return b;
  };
  GameState s;
  EXPECT_FALSE(decodeChain(declaring(4095, 4096), s));
  EXPECT_FALSE(s.LOCATION.dimensioned());
}

TEST(ChainFile, WriterLeavesACompleteFileAndStartsTheTarget) {
  ScratchDir dir;
  dir.write("VX", "");
  dir.write("VXCHAIN.TMP", std::string(500, 'x'));  // an older, longer file
  TestRuntime t;
  t.setProgramPath((dir.path() / "KALDRON").string());
  GameState s = fullState();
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
    dir.write("VXCHAIN.TMP", asText(encodeChain(full)));
    ::setenv("TMP", "/somewhere/", 1);
    TestRuntime t;
    t.setCommandLine(ask ? " /chain" : " other");
    GameState s;
    START(t.console(), s);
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
  dir.write("VXCHAIN.TMP", std::string(44, '\0') + "\xff\xff\xff\xff\xff\xff");
  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  GameState s;
  START(t.console(), s);
  EXPECT_EQ(s, GameState{});
  EXPECT_FALSE(std::filesystem::exists("VXCHAIN.TMP"));
}

TEST(StartUp, AChainFileThatCannotBeReadIsLeftAloneAsIfThereWereNone) {
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"unreadable file",
       [] {
         std::ofstream("VXCHAIN.TMP", std::ios::binary) << std::string(68, '\0');
         std::filesystem::permissions("VXCHAIN.TMP", std::filesystem::perms::owner_write);
       }},
      {"directory", [] { std::filesystem::create_directory("VXCHAIN.TMP"); }},
      {"FIFO", [] { ASSERT_EQ(::mkfifo("VXCHAIN.TMP", 0600), 0); }},
      {"dangling link", [] { std::filesystem::create_symlink("GONE.TMP", "VXCHAIN.TMP"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    c.make();
    const auto kind = std::filesystem::symlink_status("VXCHAIN.TMP").type();
    TestRuntime t;
    t.setCommandLine(" /CHAIN");
    GameState s;
    {
      testing::HonourFilePermissions asAUser;
      EXPECT_NO_THROW(START(t.console(), s));
    }
    EXPECT_EQ(s, GameState{});
    EXPECT_EQ(std::filesystem::symlink_status("VXCHAIN.TMP").type(), kind);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), std::string(80, ' ')) << "row " << r;
  }
}

// A legal state whose chain file is larger than 64 MiB: a 70 by 70 galaxy
// with 14,000 bytes of location entries in every quadrant (68.6 MB). The
// file is written here by hand, and each text checked where it lands.
TEST(StartUp, AChainFileAbove64MBLoads) {
  ScratchDir dir;
  constexpr int kSide = 70;
  constexpr int32_t kLength = 14000;
  // Byte k of quadrant (x, y)'s text is 1 + (7x + 13y + k) mod 255.
  std::string cycle(kLength + 255, '\0');
  for (size_t k = 0; k < cycle.size(); ++k) cycle[k] = static_cast<char>(1 + k % 255);
  auto text = [&cycle](int x, int y) {
    return std::string_view(cycle).substr(static_cast<size_t>((x * 7 + y * 13) % 255), kLength);
  };
  {
    std::ofstream f("VXCHAIN.TMP", std::ios::binary);
    rt::ByteWriter head;
    for (int16_t v : {0, 1, kSide, 2431, 0, 0, 0, 0, 3}) head.i16(v);
    for (int i = 0; i < 13 + 7; ++i) head.i16(0);  // M1, then C to STATUS absent
    head.i16(-1);
    head.i32(kSide);
    head.i32(kSide);
    f.write(reinterpret_cast<const char*>(head.bytes().data()),
            static_cast<std::streamsize>(head.bytes().size()));
    for (int x = 0; x <= kSide; ++x)
      for (int y = 0; y <= kSide; ++y) {
        const bool empty = x == 0 || y == 0;
        rt::ByteWriter len;
        len.i32(empty ? 0 : kLength);
        f.write(reinterpret_cast<const char*>(len.bytes().data()), 4);
        if (!empty) f << text(x, y);
      }
    f.write("\0\0\0\0\0\0\0\0", 8);  // MESSAGE to SHIP absent
  }
  ASSERT_GT(std::filesystem::file_size("VXCHAIN.TMP"), uint64_t{64} << 20);

  TestRuntime t;
  t.setCommandLine(" /CHAIN");
  GameState s;
  START(t.console(), s);
  EXPECT_FALSE(std::filesystem::exists("VXCHAIN.TMP"));
  EXPECT_EQ(s.PROGMODE, 1);
  EXPECT_EQ(s.QUADSIZE, kSide);
  EXPECT_EQ(s.TURN, 3);
  ASSERT_TRUE(s.LOCATION.dimensioned());
  ASSERT_EQ(s.LOCATION.ubound1(), kSide);
  ASSERT_EQ(s.LOCATION.ubound2(), kSide);
  for (int x = 0; x <= kSide; ++x)
    for (int y = 0; y <= kSide; ++y) {
      const bool empty = x == 0 || y == 0;
      ASSERT_TRUE(s.LOCATION(x, y) == (empty ? std::string_view() : text(x, y))) << x << ", " << y;
    }
  EXPECT_FALSE(s.SHIP.dimensioned());
  EXPECT_FALSE(s.C.dimensioned());
}

}  // namespace
}  // namespace vx
