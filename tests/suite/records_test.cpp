/*
 * Pins the byte layout of the SHIPS, FLEETS and MENUTYPE records, which take 148, 64 and 26 bytes.
 * Each layout test fills a record and hands expectLayout a table of the fields in stored order;
 * the table's bytes are checked against what encode writes and then fed to decode, which must give
 * the same record back. Whole numbers are stored low byte first in two's complement, and assigned
 * texts are padded with blanks or cut to a fixed width. A change of layout therefore needs new
 * offsets and bytes here.
 */
#include "suite/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

using namespace std::string_literals;

// Uses a fresh writer, so index 0 of the result is offset 0 of the record.
std::vector<uint8_t> bytesOf(const SHIPS& s) {
  rt::ByteWriter w;
  encode(w, s);
  return w.bytes();
}

// One field of a record layout: where it starts and the bytes it holds.
struct Field {
  size_t offset;
  // The name only labels failures, so several fields may share one, as the reserved ones do.
  const char* name;
  std::string bytes;
};

// The record encodes to exactly the bytes of the fields, one after the other
// from offset 0 to its size, and decodes back from them to the same record.
template <class Record>
void expectLayout(const Record& record, const std::vector<Field>& fields, size_t size) {
  rt::ByteWriter w;
  encode(w, record);
  const std::vector<uint8_t>& got = w.bytes();
  ASSERT_EQ(got.size(), size);
  std::string all;
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    // The table itself is checked first: each offset must equal the number of bytes listed so far,
    // as 16 for CLASSNAME is 2 + 2 + 2 + 10. The bound after it keeps the iterators below inside
    // the encoded bytes.
    ASSERT_EQ(f.offset, all.size()) << "the expected layout has a gap or an overlap";
    ASSERT_LE(f.offset + f.bytes.size(), size);
    auto from = got.begin() + static_cast<std::ptrdiff_t>(f.offset);
    EXPECT_EQ(std::string(from, from + static_cast<std::ptrdiff_t>(f.bytes.size())), f.bytes);
    all += f.bytes;
  }
  // Without this a table that stops short would pass, leaving the last fields unchecked.
  ASSERT_EQ(all.size(), size);

  // Decodes the table's bytes, not the encoder's output, so that encode and decode cannot agree on
  // a wrong layout.
  std::vector<uint8_t> stored(all.begin(), all.end());
  rt::ByteReader r(stored);
  Record back;
  decode(r, back);
  EXPECT_EQ(back, record);
  // Decoding must consume the whole record, or a record stored after it would be read from the
  // wrong offset.
  EXPECT_EQ(r.position(), size);
}

TEST(Records, ShipLayoutFieldByField) {
  // Texts never assigned are zero bytes too, not the blanks that an assignment pads with.
  EXPECT_EQ(bytesOf(SHIPS{}), std::vector<uint8_t>(148, 0));  // never assigned: all zero

  // A different value in every field, reserved bytes included, so that a
  // field that moves or swaps its bytes shows.
  SHIPS s;
  s.PLAYER = 0x0201;
  s.FLEETNUM = 0x0403;
  // -3 is FFFD in 16 bits, stored as FD FF.
  s.SIDENUM = -3;
  s.CULTURENAME = "Andromedan";
  // Thirteen letters in a field of 14, so one blank is added; the culture's 10 and the ship name's
  // 25 characters fill their fields exactly.
  s.CLASSNAME = "BattleCruiser";
  s.SHIPNAME = "Intrepid of the Far Reach";
  s.SHIPTYPE = 0x0605;
  // A byte above 127 must pass through unchanged; the > ends the hex escape because it is no hex
  // digit.
  s.SYMBOL = "<\xE9>";
  s.POINTS = -123456789;
  s.reserved64 = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
  s.QUADX = 0x0C0B;
  s.QUADY = 0x0E0D;
  // Neither number is exact in binary, so the fraction bits are not all zero and a wrong byte
  // order shows.
  s.SECTX = 1.1f;
  s.SECTY = 9.9f;
  s.COURSE = 0x1110;
  s.NEWCOURSE = 0x1312;
  s.TURNRATE = 0x1514;
  s.MAXVELOCITY = 0x1716;
  s.reserved92 = {0xB0, 0xB1};
  s.VELOCITY = 0x1918;
  s.NEWVELOCITY = 0x1B1A;
  s.reserved98 = {0xB2, 0xB3};
  s.MAXFUEL = 0x1D1C;
  s.FUEL = 0x1F1E;
  s.MAXENERGY = 0x2120;
  s.ENERGY = -300;
  s.RATING1 = 0x2322;
  s.RATING2 = 0x2524;
  s.RATING3 = 0x2726;
  s.reserved114 = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7};
  s.MAXTORPEDOES = 0x2928;
  s.TORPEDOES = 0x2B2A;
  s.reserved126 = {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7};
  s.RATING4 = 0x2D2C;
  s.STORE1 = 0x2F2E;
  s.STORE2 = 0x3130;
  s.STORE3 = 0x3332;
  s.STORE4 = 0x3534;
  s.RATING5 = 0x3736;
  s.ATTACHEDTO = -2;

  expectLayout(s,
               {
                   {0, "PLAYER", "\x01\x02"s},
                   {2, "FLEETNUM", "\x03\x04"s},
                   {4, "SIDENUM", "\xFD\xFF"s},
                   {6, "CULTURENAME", "Andromedan"s},
                   {16, "CLASSNAME", "BattleCruiser "s},
                   {30, "SHIPNAME", "Intrepid of the Far Reach"s},
                   {55, "SHIPTYPE", "\x05\x06"s},
                   {57, "SYMBOL", "\x3C\xE9\x3E"s},
                   {60, "POINTS", "\xEB\x32\xA4\xF8"s},  // -123456789 is F8A432EB
                   {64, "reserved", "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7"s},
                   {72, "QUADX", "\x0B\x0C"s},
                   {74, "QUADY", "\x0D\x0E"s},
                   {76, "SECTX", "\xCD\xCC\x8C\x3F"s},  // 1.1f is 3F8CCCCD
                   {80, "SECTY", "\x66\x66\x1E\x41"s},  // 9.9f is 411E6666
                   {84, "COURSE", "\x10\x11"s},
                   {86, "NEWCOURSE", "\x12\x13"s},
                   {88, "TURNRATE", "\x14\x15"s},
                   {90, "MAXVELOCITY", "\x16\x17"s},
                   {92, "reserved", "\xB0\xB1"s},
                   {94, "VELOCITY", "\x18\x19"s},
                   {96, "NEWVELOCITY", "\x1A\x1B"s},
                   {98, "reserved", "\xB2\xB3"s},
                   {100, "MAXFUEL", "\x1C\x1D"s},
                   {102, "FUEL", "\x1E\x1F"s},
                   {104, "MAXENERGY", "\x20\x21"s},
                   {106, "ENERGY", "\xD4\xFE"s},  // -300 is FED4
                   {108, "RATING1", "\x22\x23"s},
                   {110, "RATING2", "\x24\x25"s},
                   {112, "RATING3", "\x26\x27"s},
                   {114, "reserved", "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7"s},
                   {122, "MAXTORPEDOES", "\x28\x29"s},
                   {124, "TORPEDOES", "\x2A\x2B"s},
                   {126, "reserved", "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7"s},
                   {134, "RATING4", "\x2C\x2D"s},
                   {136, "STORE1", "\x2E\x2F"s},
                   {138, "STORE2", "\x30\x31"s},
                   {140, "STORE3", "\x32\x33"s},
                   {142, "STORE4", "\x34\x35"s},
                   {144, "RATING5", "\x36\x37"s},
                   {146, "ATTACHEDTO", "\xFE\xFF"s},
               },
               148);
}

TEST(Records, FleetLayoutFieldByField) {
  FLEETS f;
  // Ten characters and 50 blanks fill the 60-byte name; two 16-bit numbers after it make 64.
  f.FLEETNAME = "Home Fleet";
  f.SHIPCOUNT = 0x0807;
  f.PLAYER = -2;
  expectLayout(f,
               {
                   {0, "FLEETNAME", "Home Fleet" + std::string(50, ' ')},
                   {60, "SHIPCOUNT", "\x07\x08"s},
                   {62, "PLAYER", "\xFE\xFF"s},
               },
               64);
}

TEST(Records, MenuLayoutFieldByField) {
  MENUTYPE m;
  m.ACTION = 0x0201;
  m.COLUMNS = 0x0403;
  m.TOPROW = 0x0605;
  m.LEFTCOL = 0x0807;
  m.FGD = 0x0A09;
  m.BGDEDGE = 0x0C0B;
  m.BGDBODY = 0x0E0D;
  m.EDGELINE = -1;
  m.CENTERED = 0x1211;
  m.CLOCK = 0x1413;
  m.CLOCKROW = 0x1615;
  m.CLOCKCOL = 0x1817;
  // -5 is FFFB, stored as FB FF; thirteen 16-bit numbers with nothing between them make the 26
  // bytes.
  m.CHOICE = -5;
  expectLayout(m,
               {
                   {0, "ACTION", "\x01\x02"s},
                   {2, "COLUMNS", "\x03\x04"s},
                   {4, "TOPROW", "\x05\x06"s},
                   {6, "LEFTCOL", "\x07\x08"s},
                   {8, "FGD", "\x09\x0A"s},
                   {10, "BGDEDGE", "\x0B\x0C"s},
                   {12, "BGDBODY", "\x0D\x0E"s},
                   {14, "EDGELINE", "\xFF\xFF"s},
                   {16, "CENTERED", "\x11\x12"s},
                   {18, "CLOCK", "\x13\x14"s},
                   {20, "CLOCKROW", "\x15\x16"s},
                   {22, "CLOCKCOL", "\x17\x18"s},
                   {24, "CHOICE", "\xFB\xFF"s},
               },
               26);
}

TEST(Records, FixedTextPadsWithBlanksAndCuts) {
  SHIPS s;
  s.CLASSNAME = "Patrol";
  EXPECT_EQ(s.CLASSNAME.str(), "Patrol        ");
  // Sixteen letters in a field of 10. CLASSNAME was assigned before and starts right behind this
  // field at offset 16, so an overrun would spoil the text checked last.
  s.CULTURENAME = "Averylongculture";
  EXPECT_EQ(s.CULTURENAME.str(), "Averylongc");
  std::vector<uint8_t> b = bytesOf(s);
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 30), "Patrol        ");
}

}  // namespace
}  // namespace vx
