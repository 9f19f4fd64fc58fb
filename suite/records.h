// The record types of the shared game state, and their byte layouts:
// SHIPS (148 bytes) and FLEETS (64), and MENUTYPE (26), little-endian, packed,
// encoded and decoded field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/menutype.h"
#include "runtime/bytes.h"

namespace vx {

// A fixed-width text field: all zero bytes until assigned; an assigned text
// is padded with blanks to the width or cut to it.
template <size_t N>
class FixedText {
 public:
  FixedText() { b_.fill(0); }
  FixedText(const std::string& s) { assign(s); }  // NOLINT: assignment from text is natural
  FixedText& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  void assign(const std::string& s) {
    for (size_t i = 0; i < N; ++i) b_[i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(b_.data()), N); }
  static constexpr size_t size() { return N; }
  std::array<uint8_t, N>& bytes() { return b_; }
  const std::array<uint8_t, N>& bytes() const { return b_; }
  bool operator==(const FixedText&) const = default;

 private:
  std::array<uint8_t, N> b_;
};

struct FLEETS {
  FixedText<60> FLEETNAME;
  int16_t SHIPCOUNT = 0;
  int16_t PLAYER = 0;
  bool operator==(const FLEETS&) const = default;
  static constexpr size_t kBytes = 64;
};

struct SHIPS {
  int16_t PLAYER = 0;
  int16_t FLEETNUM = 0;
  int16_t SIDENUM = 0;
  FixedText<10> CULTURENAME;
  FixedText<14> CLASSNAME;
  FixedText<25> SHIPNAME;
  int16_t SHIPTYPE = 0;
  FixedText<3> SYMBOL;
  int32_t POINTS = 0;
  std::array<uint8_t, 8> reserved64{};
  int16_t QUADX = 0;
  int16_t QUADY = 0;
  float SECTX = 0;
  float SECTY = 0;
  int16_t COURSE = 0;
  int16_t NEWCOURSE = 0;
  int16_t TURNRATE = 0;
  int16_t MAXVELOCITY = 0;
  std::array<uint8_t, 2> reserved92{};
  int16_t VELOCITY = 0;
  int16_t NEWVELOCITY = 0;
  std::array<uint8_t, 2> reserved98{};
  int16_t MAXFUEL = 0;
  int16_t FUEL = 0;
  int16_t MAXENERGY = 0;
  int16_t ENERGY = 0;
  int16_t RATING1 = 0;
  int16_t RATING2 = 0;
  int16_t RATING3 = 0;
  std::array<uint8_t, 8> reserved114{};
  int16_t MAXTORPEDOES = 0;
  int16_t TORPEDOES = 0;
  std::array<uint8_t, 8> reserved126{};
  int16_t RATING4 = 0;
  int16_t STORE1 = 0;
  int16_t STORE2 = 0;
  int16_t STORE3 = 0;
  int16_t STORE4 = 0;
  int16_t RATING5 = 0;
  int16_t ATTACHEDTO = 0;
  bool operator==(const SHIPS& o) const;
  static constexpr size_t kBytes = 148;
};

void encode(rt::ByteWriter& w, const MENUTYPE& m);
void encode(rt::ByteWriter& w, const FLEETS& f);
void encode(rt::ByteWriter& w, const SHIPS& s);
void decode(rt::ByteReader& r, MENUTYPE& m);
void decode(rt::ByteReader& r, FLEETS& f);
void decode(rt::ByteReader& r, SHIPS& s);

}  // namespace vx
