#include "frontend/chain.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "console/pelaunch.h"
#include "frontend/state_memory.h"
#include "runtime/byte_stream.h"
#include "runtime/bytes.h"

namespace vx {

namespace {

// The nine scalars and M1, before the blocks.
constexpr size_t kScalarBytes = 9 * 2 + MENUTYPE::kBytes;
// The twelve arrays in the order of their blocks.
constexpr auto kBlocks = std::make_tuple(
    &GameState::C, &GameState::CONTROL, &GameState::DAMGE, &GameState::DIRECTION,
    &GameState::DISTANCE, &GameState::Q, &GameState::STATUS, &GameState::LOCATION,
    &GameState::MESSAGE, &GameState::PLAYERNAME, &GameState::FLEET, &GameState::SHIP);
constexpr size_t kBlockCount = std::tuple_size_v<decltype(kBlocks)>;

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

// The bytes an element takes in the file.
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
// A block: its flag, its bounds when present, and its elements.
template <class T>
size_t blockBytes(const Array2<T>& a) {
  return a.dimensioned() ? 2 + 4 + 4 + elementsBytes(a) : 2;
}
template <class T>
size_t blockBytes(const Array1<T>& a) {
  return a.dimensioned() ? 2 + 4 + elementsBytes(a) : 2;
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

// The bytes the memory count leaves out: the scalars and M1, and each
// block's flag and two bounds. Every element takes at least as much memory
// as it takes bytes in the file (a text 4 bytes and its length in the file;
// in memory its object, and beyond 15 bytes a block longer than the text),
// so a decode that stays within the memory limit never reads further into
// the file than the limit plus these bytes: the rest of a longer file is
// never needed.
constexpr int64_t kUncountedBytes = kScalarBytes + kBlockCount * (2 + 4 + 4);
constexpr int64_t kLongestUsefulChain = static_cast<int64_t>(kStateMemoryLimit) + kUncountedBytes;
static_assert(elementMemory<int16_t>() >= 2);
static_assert(elementMemory<std::string>() >= 4 + kTextInPlace);
static_assert(textMemory(kTextInPlace + 1) >= 4 + kTextInPlace + 1);
static_assert(elementMemory<FLEETS>() >= FLEETS::kBytes);
static_assert(elementMemory<SHIPS>() >= SHIPS::kBytes);

// The chain file is read this many bytes at a time.
constexpr size_t kReadWindow = size_t{1} << 20;

enum class Block { Absent, Present, Refused };

// Reads the blocks of a chain file. What lies beyond the end of the bytes
// reads as zero: bounds, lengths and elements there are 0 and a text cut
// short is completed with zero bytes. Refused: a negative bound or length,
// or arrays and texts that would take more memory than the limit left;
// both are found before anything of them is allocated.
class ChainDecoder {
 public:
  ChainDecoder(rt::ByteStream& in, uint64_t memoryLimit) : in_(in), budget_(memoryLimit) {}

  void scalars(GameState& s) {
    for (int16_t* v : {&s.DEBUG, &s.PROGMODE, &s.QUADSIZE, &s.STARDATE, &s.TOTFLEETNUM,
                       &s.TOTPLAYERNUM, &s.TOTSHIPNUM, &s.TOTSIDENUM, &s.TURN})
      *v = in_.i16();
    uint8_t m[MENUTYPE::kBytes];
    in_.raw(m, sizeof m);
    rt::ByteReader r(m, sizeof m);
    decode(r, s.M1);
  }

  template <class T>
  Block block(Array2<T>& a) {
    if (in_.i16() == 0) return Block::Absent;
    const int32_t u1 = in_.i32();
    const int32_t u2 = in_.i32();
    if (u1 < 0 || u2 < 0) return Block::Refused;
    const uint64_t count = (static_cast<uint64_t>(u1) + 1) * (static_cast<uint64_t>(u2) + 1);
    if (!budget_.takeElements<T>(count)) return Block::Refused;
    a.dim(u1, u2);
    return elements(a.elements());
  }

  template <class T>
  Block block(Array1<T>& a) {
    if (in_.i16() == 0) return Block::Absent;
    const int32_t u1 = in_.i32();
    if (u1 < 0) return Block::Refused;
    if (!budget_.takeElements<T>(static_cast<uint64_t>(u1) + 1)) return Block::Refused;
    a.dim(u1);
    return elements(a.elements());
  }

 private:
  // The elements of a block just dimensioned, in file order. They start
  // zero (empty texts, all-zero records), so those beyond the end of the
  // file are left as they are.
  Block elements(std::span<int16_t> e) {
    in_.i16s(e.data(), e.size());
    return Block::Present;
  }
  template <class T>
  Block elements(std::span<T> e) {
    for (T& v : e) {
      if (in_.atEnd()) break;
      if (!element(v)) return Block::Refused;
    }
    return Block::Present;
  }
  bool element(std::string& t) {
    const int32_t len = in_.i32();
    if (len < 0 || !budget_.takeText(static_cast<uint64_t>(len))) return false;
    t = in_.text(static_cast<size_t>(len));
    return true;
  }
  template <class Record>
  bool element(Record& v) {
    uint8_t b[Record::kBytes];
    in_.raw(b, sizeof b);
    rt::ByteReader r(b, sizeof b);
    decode(r, v);
    return true;
  }

  rt::ByteStream& in_;
  MemoryBudget budget_;
};

}  // namespace

std::vector<uint8_t> encodeChain(const GameState& s) {
  rt::ByteWriter w;
  // The buffer is made once, at the file's full size.
  size_t size = kScalarBytes;
  std::apply([&](auto... array) { ((size += blockBytes(s.*array)), ...); }, kBlocks);
  w.bytes().reserve(size);
  for (int16_t v : {s.DEBUG, s.PROGMODE, s.QUADSIZE, s.STARDATE, s.TOTFLEETNUM, s.TOTPLAYERNUM,
                    s.TOTSHIPNUM, s.TOTSIDENUM, s.TURN})
    w.i16(v);
  encode(w, s.M1);
  std::apply([&](auto... array) { (putArray(w, s.*array), ...); }, kBlocks);
  return std::move(w.bytes());
}

namespace {

// Decodes a chain file into `out`; see decodeChain.
bool decodeChainFrom(rt::ByteStream& in, GameState& out, uint64_t memoryLimit) {
  // The file is decoded into a fresh state, so that a refused file leaves
  // the program's state as it was; arrays the file marks absent keep what
  // the program had.
  ChainDecoder d(in, memoryLimit);
  GameState s;
  d.scalars(s);
  std::array<bool, kBlockCount> present{};
  size_t k = 0;
  auto next = [&](auto& array) {
    const Block b = d.block(array);
    present[k++] = b == Block::Present;
    return b != Block::Refused;
  };
  if (!std::apply([&](auto... array) { return (next(s.*array) && ...); }, kBlocks)) return false;

  k = 0;
  auto keepAbsent = [&](auto array) {
    if (!present[k++]) s.*array = std::move(out.*array);
  };
  std::apply([&](auto... array) { (keepAbsent(array), ...); }, kBlocks);
  out = std::move(s);
  return true;
}

}  // namespace

bool decodeChain(const std::vector<uint8_t>& bytes, GameState& out, uint64_t memoryLimit) {
  rt::ByteStream in(bytes.data(), bytes.size());
  return decodeChainFrom(in, out, memoryLimit);
}

void PeChain::read() {
  const int n = rt_.freeFileNumber();
  try {
    // Opened for reading only: reading never changes the file.
    rt_.openFile(kChainFile, n, rt::FileMode::Input);
  } catch (const rt::RuntimeError&) {
    return;  // there but not readable: read as no file, and left alone
  }
  {
    // Decoded as it is read, a window at a time: the file is never held
    // whole.
    rt::ByteStream in([&](uint8_t* data, size_t count) { return rt_.readInto(n, data, count); },
                      kReadWindow, kLongestUsefulChain);
    decodeChainFrom(in, state_, kStateMemoryLimit);
  }
  rt_.closeFile(n);
  rt_.deleteFile(kChainFile);
}

void PeChain::write() {
  rt_.replaceFile(kChainFile, encodeChain(state_));
  ProgramLauncher(rt_).PELAUNCH(PETARGET, " /CHAIN");
}

}  // namespace vx
