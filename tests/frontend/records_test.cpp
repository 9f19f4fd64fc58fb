/*
 * Pins down the bytes that encode writes for SHIPS (148) and FLEETS (64), and checks that decode
 * restores them. The offsets are fixed because the records are stored without gaps, so a field
 * added or widened shifts all that follow it.
 */
#include "frontend/records.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

std::vector<uint8_t> bytesOf(const SHIPS& s) {
  rt::ByteWriter w;
  encode(w, s);
  return w.bytes();
}

TEST(Records, ShipLayoutIsPackedLittleEndian) {
  SHIPS s;
  EXPECT_EQ(bytesOf(s), std::vector<uint8_t>(148, 0));  // never assigned: all zero
  s.PLAYER = 1;
  // Two different bytes show the order: the low one comes first, at offset 55, an odd offset that
  // alignment would have moved.
  s.SHIPTYPE = 0x0102;
  s.SYMBOL = "{+}";
  s.POINTS = 0x01020304;
  s.SECTX = 1.0f;
  s.ATTACHEDTO = -1;
  std::vector<uint8_t> b = bytesOf(s);
  ASSERT_EQ(b.size(), 148u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[55], 0x02);
  EXPECT_EQ(b[56], 0x01);
  EXPECT_EQ(std::string(b.begin() + 57, b.begin() + 60), "{+}");
  EXPECT_EQ(b[60], 0x04);
  EXPECT_EQ(b[63], 0x01);
  EXPECT_EQ(b[79], 0x3F);  // 1.0f is 00 00 80 3F, at offset 76
  EXPECT_EQ(b[146], 0xFF);
  EXPECT_EQ(b[147], 0xFF);
}

TEST(Records, FixedTextPadsWithBlanksAndCuts) {
  SHIPS s;
  s.CLASSNAME = "Patrol";
  EXPECT_EQ(s.CLASSNAME.str(), "Patrol        ");
  // Sixteen characters, cut to the ten the field holds.
  s.CULTURENAME = "Averylongculture";
  EXPECT_EQ(s.CULTURENAME.str(), "Averylongc");
  std::vector<uint8_t> b = bytesOf(s);
  EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 30), "Patrol        ");
}

TEST(Records, EveryFieldSurvivesARoundTrip) {
  SHIPS s;
  s.FLEETNUM = 3;
  s.SHIPNAME = "Endeavour";
  s.SECTY = 9.5f;
  // The reserved bytes must survive as well, not be written back as zeros.
  s.reserved64[7] = 0xAB;
  s.reserved126[0] = 0xCD;
  s.STORE4 = -300;
  rt::ByteWriter w;
  encode(w, s);
  rt::ByteReader r(w.bytes());
  SHIPS back;
  decode(r, back);
  EXPECT_EQ(back, s);
  EXPECT_EQ(r.position(), 148u);

  FLEETS f;
  f.FLEETNAME = "Home Fleet";
  f.SHIPCOUNT = 2;
  f.PLAYER = -1;
  rt::ByteWriter fw;
  encode(fw, f);
  ASSERT_EQ(fw.bytes().size(), 64u);
  // PLAYER follows 60 bytes of name and 2 of SHIPCOUNT.
  EXPECT_EQ(fw.bytes()[62], 0xFF);
  rt::ByteReader fr(fw.bytes());
  FLEETS fb;
  decode(fr, fb);
  EXPECT_EQ(fb, f);
}

}  // namespace
}  // namespace vx
