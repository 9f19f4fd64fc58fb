#include "frontend/chain.h"

#include <optional>
#include <type_traits>

#include "console/pelaunch.h"
#include "runtime/bytes.h"

namespace vx {

namespace {

constexpr int64_t kLargestChainFile = 64 << 20;

// ---- writing ----

void putInt(rt::ByteWriter& w, const std::string& t) {
  w.i32(static_cast<int32_t>(t.size()));
  w.raw(t);
}
void putInt(rt::ByteWriter& w, const FLEETS& f) {
  encode(w, f);
}
void putInt(rt::ByteWriter& w, const SHIPS& s) {
  encode(w, s);
}

// The bytes a block takes in the file, so that the file's buffer is made
// once at its full size.
template <class T>
constexpr size_t kElementBytes = 2;
template <>
constexpr size_t kElementBytes<FLEETS> = FLEETS::kBytes;
template <>
constexpr size_t kElementBytes<SHIPS> = SHIPS::kBytes;

template <class T>
size_t elementsBytes(const Array2<T>& a) {
  size_t count = (static_cast<size_t>(a.ubound1()) + 1) * (static_cast<size_t>(a.ubound2()) + 1);
  if constexpr (std::is_same_v<T, std::string>) {
    size_t n = 0;
    for (int32_t i = 0; i <= a.ubound1(); ++i)
      for (int32_t j = 0; j <= a.ubound2(); ++j) n += 4 + a(i, j).size();
    return n;
  } else {
    return count * kElementBytes<T>;
  }
}
template <class T>
size_t elementsBytes(const Array1<T>& a) {
  size_t count = static_cast<size_t>(a.ubound()) + 1;
  if constexpr (std::is_same_v<T, std::string>) {
    size_t n = 0;
    for (int32_t i = 0; i <= a.ubound(); ++i) n += 4 + a(i).size();
    return n;
  } else {
    return count * kElementBytes<T>;
  }
}
template <class A>
size_t blockBytes(const A& a, size_t header) {
  return a.dimensioned() ? header + elementsBytes(a) : 2;
}

template <class T>
void putArray(rt::ByteWriter& w, const Array2<T>& a) {
  if (!a.dimensioned()) {
    w.i16(0);
    return;
  }
  w.i16(-1);
  w.i32(a.ubound1());
  w.i32(a.ubound2());
  if constexpr (std::is_same_v<T, int16_t>) {
    // The largest blocks: each integer goes straight into place, low byte
    // first.
    std::vector<uint8_t>& out = w.bytes();
    size_t at = out.size();
    out.resize(at + elementsBytes(a));
    uint8_t* p = out.data() + at;
    for (int32_t i = 0; i <= a.ubound1(); ++i)
      for (int32_t j = 0; j <= a.ubound2(); ++j, p += 2) {
        auto u = static_cast<uint16_t>(a(i, j));
        p[0] = static_cast<uint8_t>(u & 0xFF);
        p[1] = static_cast<uint8_t>(u >> 8);
      }
  } else {
    for (int32_t i = 0; i <= a.ubound1(); ++i)
      for (int32_t j = 0; j <= a.ubound2(); ++j) putInt(w, a(i, j));
  }
}

template <class T>
void putArray(rt::ByteWriter& w, const Array1<T>& a) {
  if (!a.dimensioned()) {
    w.i16(0);
    return;
  }
  w.i16(-1);
  w.i32(a.ubound());
  for (int32_t i = 0; i <= a.ubound(); ++i) putInt(w, a(i));
}

// ---- reading ----

// The fewest bytes one element takes in the file.
constexpr size_t minBytes(const int16_t*) {
  return 2;
}
constexpr size_t minBytes(const std::string*) {
  return 4;
}
constexpr size_t minBytes(const FLEETS*) {
  return FLEETS::kBytes;
}
constexpr size_t minBytes(const SHIPS*) {
  return SHIPS::kBytes;
}

bool getElem(rt::ByteReader& r, int16_t& v) {
  v = r.i16();
  return true;
}
bool getElem(rt::ByteReader& r, std::string& t) {
  int32_t len = r.i32();
  if (len < 0 || static_cast<size_t>(len) > r.remaining()) return false;
  t = r.text(static_cast<size_t>(len));
  return true;
}
bool getElem(rt::ByteReader& r, FLEETS& f) {
  decode(r, f);
  return true;
}
bool getElem(rt::ByteReader& r, SHIPS& s) {
  decode(r, s);
  return true;
}

// Whether `count` elements of at least `each` bytes fit in what is left.
bool fits(const rt::ByteReader& r, uint64_t count, size_t each) {
  return count <= r.remaining() / each;
}

template <class T>
bool getArray(rt::ByteReader& r, Array2<T>& a) {
  if (r.i16() == 0) return true;
  int32_t u1 = r.i32();
  int32_t u2 = r.i32();
  if (u1 < 0 || u2 < 0) return false;
  uint64_t count = (static_cast<uint64_t>(u1) + 1) * (static_cast<uint64_t>(u2) + 1);
  if (!fits(r, count, minBytes(static_cast<T*>(nullptr)))) return false;
  a.dim(u1, u2);
  for (int32_t i = 0; i <= u1; ++i)
    for (int32_t j = 0; j <= u2; ++j)
      if (!getElem(r, a(i, j))) return false;
  return true;
}

template <class T>
bool getArray(rt::ByteReader& r, Array1<T>& a) {
  if (r.i16() == 0) return true;
  int32_t u1 = r.i32();
  if (u1 < 0) return false;
  if (!fits(r, static_cast<uint64_t>(u1) + 1, minBytes(static_cast<T*>(nullptr)))) return false;
  a.dim(u1);
  for (int32_t i = 0; i <= u1; ++i)
    if (!getElem(r, a(i))) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> encodeChain(const GameState& s) {
  rt::ByteWriter w;
  w.bytes().reserve(44 + blockBytes(s.C, 10) + blockBytes(s.CONTROL, 10) + blockBytes(s.DAMGE, 10) +
                    blockBytes(s.DIRECTION, 10) + blockBytes(s.DISTANCE, 10) + blockBytes(s.Q, 10) +
                    blockBytes(s.STATUS, 10) + blockBytes(s.LOCATION, 10) +
                    blockBytes(s.MESSAGE, 6) + blockBytes(s.PLAYERNAME, 6) +
                    blockBytes(s.FLEET, 6) + blockBytes(s.SHIP, 6));
  for (int16_t v : {s.DEBUG, s.PROGMODE, s.QUADSIZE, s.STARDATE, s.TOTFLEETNUM, s.TOTPLAYERNUM,
                    s.TOTSHIPNUM, s.TOTSIDENUM, s.TURN})
    w.i16(v);
  encode(w, s.M1);
  putArray(w, s.C);
  putArray(w, s.CONTROL);
  putArray(w, s.DAMGE);
  putArray(w, s.DIRECTION);
  putArray(w, s.DISTANCE);
  putArray(w, s.Q);
  putArray(w, s.STATUS);
  putArray(w, s.LOCATION);
  putArray(w, s.MESSAGE);
  putArray(w, s.PLAYERNAME);
  putArray(w, s.FLEET);
  putArray(w, s.SHIP);
  return std::move(w.bytes());
}

bool decodeChain(const std::vector<uint8_t>& bytes, GameState& out) {
  // Everything is read into a fresh state first, so that a damaged file
  // never leaves the program's state half replaced. Arrays the file marks
  // absent keep what the program had.
  GameState s = out;
  rt::ByteReader r(bytes);
  for (int16_t* v : {&s.DEBUG, &s.PROGMODE, &s.QUADSIZE, &s.STARDATE, &s.TOTFLEETNUM,
                     &s.TOTPLAYERNUM, &s.TOTSHIPNUM, &s.TOTSIDENUM, &s.TURN})
    *v = r.i16();
  decode(r, s.M1);
  bool ok = getArray(r, s.C) && getArray(r, s.CONTROL) && getArray(r, s.DAMGE) &&
            getArray(r, s.DIRECTION) && getArray(r, s.DISTANCE) && getArray(r, s.Q) &&
            getArray(r, s.STATUS) && getArray(r, s.LOCATION) && getArray(r, s.MESSAGE) &&
            getArray(r, s.PLAYERNAME) && getArray(r, s.FLEET) && getArray(r, s.SHIP);
  if (!ok) return false;
  out = std::move(s);
  return true;
}

void PeChain::read() {
  int n = rt_.freeFileNumber();
  rt_.openFile(kChainFile, n, rt::FileMode::Binary);
  int64_t len = rt_.fileLength(n);
  std::vector<uint8_t> bytes;
  if (len > 0 && len <= kLargestChainFile) bytes = rt_.readBytes(n, static_cast<size_t>(len));
  rt_.closeFile(n);
  if (len <= kLargestChainFile) decodeChain(bytes, state_);
  rt_.deleteFile(kChainFile);
}

void PeChain::write() {
  rt_.replaceFile(kChainFile, encodeChain(state_));
  ProgramLauncher(rt_).PELAUNCH(PETARGET, " /CHAIN");
}

}  // namespace vx
