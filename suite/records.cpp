/*
 * Writes and reads the shared records as packed bytes, one field after another with no tags or
 * lengths. Each decode must therefore take the fields in the order and widths its encode gave
 * them, and the total must equal the record's kBytes, because the chain reader fetches that many
 * bytes per record. Ship equality rests on the same encoding.
 */
#include "suite/records.h"

namespace vx {

namespace {
template <size_t N>
void put(rt::ByteWriter& w, const FixedText<N>& t) {
  w.raw(t.bytes().data(), N);
}
template <size_t N>
void put(rt::ByteWriter& w, const std::array<uint8_t, N>& a) {
  w.raw(a.data(), N);
}
// Overwrites all N bytes in place without padding, so a field that was never assigned comes back
// as zeros, not blanks.
template <size_t N>
void get(rt::ByteReader& r, FixedText<N>& t) {
  r.raw(t.bytes().data(), N);
}
template <size_t N>
void get(rt::ByteReader& r, std::array<uint8_t, N>& a) {
  r.raw(a.data(), N);
}
}  // namespace

void encode(rt::ByteWriter& w, const MENUTYPE& m) {
  for (int16_t v : {m.ACTION, m.COLUMNS, m.TOPROW, m.LEFTCOL, m.FGD, m.BGDEDGE, m.BGDBODY,
                    m.EDGELINE, m.CENTERED, m.CLOCK, m.CLOCKROW, m.CLOCKCOL, m.CHOICE})
    w.i16(v);
}

void decode(rt::ByteReader& r, MENUTYPE& m) {
  // Pointers, because a list of values would fill copies and leave the record unchanged.
  for (int16_t* v : {&m.ACTION, &m.COLUMNS, &m.TOPROW, &m.LEFTCOL, &m.FGD, &m.BGDEDGE, &m.BGDBODY,
                     &m.EDGELINE, &m.CENTERED, &m.CLOCK, &m.CLOCKROW, &m.CLOCKCOL, &m.CHOICE})
    *v = r.i16();
}

void encode(rt::ByteWriter& w, const FLEETS& f) {
  put(w, f.FLEETNAME);
  w.i16(f.SHIPCOUNT);
  w.i16(f.PLAYER);
}

void decode(rt::ByteReader& r, FLEETS& f) {
  get(r, f.FLEETNAME);
  f.SHIPCOUNT = r.i16();
  f.PLAYER = r.i16();
}

void encode(rt::ByteWriter& w, const SHIPS& s) {
  w.i16(s.PLAYER);
  w.i16(s.FLEETNUM);
  w.i16(s.SIDENUM);
  put(w, s.CULTURENAME);
  put(w, s.CLASSNAME);
  put(w, s.SHIPNAME);
  w.i16(s.SHIPTYPE);
  put(w, s.SYMBOL);
  w.i32(s.POINTS);
  // The number in a reserved field's name is its byte offset, here 6 + 10 + 14 + 25 + 2 + 3 + 4 =
  // 64. Leaving the bytes out would shift every later field.
  put(w, s.reserved64);
  w.i16(s.QUADX);
  w.i16(s.QUADY);
  w.f32(s.SECTX);
  w.f32(s.SECTY);
  w.i16(s.COURSE);
  w.i16(s.NEWCOURSE);
  w.i16(s.TURNRATE);
  w.i16(s.MAXVELOCITY);
  put(w, s.reserved92);
  w.i16(s.VELOCITY);
  w.i16(s.NEWVELOCITY);
  put(w, s.reserved98);
  for (int16_t v : {s.MAXFUEL, s.FUEL, s.MAXENERGY, s.ENERGY, s.RATING1, s.RATING2, s.RATING3})
    w.i16(v);
  put(w, s.reserved114);
  w.i16(s.MAXTORPEDOES);
  w.i16(s.TORPEDOES);
  put(w, s.reserved126);
  for (int16_t v : {s.RATING4, s.STORE1, s.STORE2, s.STORE3, s.STORE4, s.RATING5, s.ATTACHEDTO})
    w.i16(v);
}

void decode(rt::ByteReader& r, SHIPS& s) {
  s.PLAYER = r.i16();
  s.FLEETNUM = r.i16();
  s.SIDENUM = r.i16();
  get(r, s.CULTURENAME);
  get(r, s.CLASSNAME);
  get(r, s.SHIPNAME);
  s.SHIPTYPE = r.i16();
  get(r, s.SYMBOL);
  s.POINTS = r.i32();
  get(r, s.reserved64);
  s.QUADX = r.i16();
  s.QUADY = r.i16();
  s.SECTX = r.f32();
  s.SECTY = r.f32();
  s.COURSE = r.i16();
  s.NEWCOURSE = r.i16();
  s.TURNRATE = r.i16();
  s.MAXVELOCITY = r.i16();
  get(r, s.reserved92);
  s.VELOCITY = r.i16();
  s.NEWVELOCITY = r.i16();
  get(r, s.reserved98);
  for (int16_t* v :
       {&s.MAXFUEL, &s.FUEL, &s.MAXENERGY, &s.ENERGY, &s.RATING1, &s.RATING2, &s.RATING3})
    *v = r.i16();
  get(r, s.reserved114);
  s.MAXTORPEDOES = r.i16();
  s.TORPEDOES = r.i16();
  get(r, s.reserved126);
  for (int16_t* v :
       {&s.RATING4, &s.STORE1, &s.STORE2, &s.STORE3, &s.STORE4, &s.RATING5, &s.ATTACHEDTO})
    *v = r.i16();
}

// Compares encodings, so a field counts only if encode writes it. Reserved bytes count too, and
// floats compare by their written bytes, not by float equality.
bool SHIPS::operator==(const SHIPS& o) const {
  rt::ByteWriter a, b;
  encode(a, *this);
  encode(b, o);
  return a.bytes() == b.bytes();
}

}  // namespace vx
