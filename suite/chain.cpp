#include "suite/chain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "console/pelaunch.h"
#include "runtime/byte_stream.h"
#include "runtime/bytes.h"
#include "suite/state_memory.h"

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

// The encoding is handed on a buffer at a time: never more than this (and
// one record) is held besides the state.
constexpr size_t kChunkBytes = 1 << 20;

// Gathers the encoding in a bounded buffer and hands each full buffer to the
// sink; integers go in little-endian, an integer block in bulk.
class ChainEncoder {
 public:
  explicit ChainEncoder(const ChainSink& sink) : sink_(sink), buf_(new uint8_t[kChunkBytes]) {}

  void i16(int16_t v) {
    auto u = static_cast<uint16_t>(v);
    const uint8_t b[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
    raw(b, 2);
  }
  void i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    uint8_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
    raw(b, 4);
  }
  void raw(const void* data, size_t size) {
    auto p = static_cast<const uint8_t*>(data);
    if (size >= kChunkBytes) {
      // A text this long goes on as it is.
      flush();
      sink_(p, size);
      return;
    }
    while (size > 0) {
      if (used_ == kChunkBytes) flush();
      const size_t n = std::min(size, kChunkBytes - used_);
      std::memcpy(buf_.get() + used_, p, n);
      used_ += n;
      p += n;
      size -= n;
    }
  }
  void int16s(const int16_t* values, size_t count) {
    while (count > 0) {
      if (kChunkBytes - used_ < 2) flush();
      const size_t n = std::min(count, (kChunkBytes - used_) / 2);
      uint8_t* out = buf_.get() + used_;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, values, n * 2);
      } else {
        for (size_t k = 0; k < n; ++k) {
          auto u = static_cast<uint16_t>(values[k]);
          out[2 * k] = static_cast<uint8_t>(u & 0xFF);
          out[2 * k + 1] = static_cast<uint8_t>(u >> 8);
        }
      }
      used_ += n * 2;
      values += n;
      count -= n;
    }
  }
  template <class Record>
  void record(const Record& r) {
    rt::ByteWriter w;
    encode(w, r);
    raw(w.bytes().data(), w.bytes().size());
  }
  void flush() {
    if (used_ > 0) sink_(buf_.get(), used_);
    used_ = 0;
  }

 private:
  const ChainSink& sink_;
  std::unique_ptr<uint8_t[]> buf_;
  size_t used_ = 0;
};

void putElement(ChainEncoder& e, const std::string& t) {
  e.i32(static_cast<int32_t>(t.size()));
  e.raw(t.data(), t.size());
}
void putElement(ChainEncoder& e, const FLEETS& f) {
  e.record(f);
}
void putElement(ChainEncoder& e, const SHIPS& s) {
  e.record(s);
}

template <class T>
void putArray(ChainEncoder& e, const Array2<T>& a) {
  if (!a.dimensioned()) {
    e.i16(0);
    return;
  }
  e.i16(-1);
  e.i32(a.ubound1());
  e.i32(a.ubound2());
  if constexpr (std::is_same_v<T, int16_t>) {
    // The largest blocks: the elements lie in the file's order, first index
    // outer, so they go as one run.
    e.int16s(a.elements().data(), a.elements().size());
  } else {
    for (int32_t i = 0; i <= a.ubound1(); ++i)
      for (int32_t j = 0; j <= a.ubound2(); ++j) putElement(e, a(i, j));
  }
}

template <class T>
void putArray(ChainEncoder& e, const Array1<T>& a) {
  if (!a.dimensioned()) {
    e.i16(0);
    return;
  }
  e.i16(-1);
  e.i32(a.ubound());
  for (int32_t i = 0; i <= a.ubound(); ++i) putElement(e, a(i));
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

void encodeChain(const GameState& s, const ChainSink& sink) {
  ChainEncoder e(sink);
  for (int16_t v : {s.DEBUG, s.PROGMODE, s.QUADSIZE, s.STARDATE, s.TOTFLEETNUM, s.TOTPLAYERNUM,
                    s.TOTSHIPNUM, s.TOTSIDENUM, s.TURN})
    e.i16(v);
  e.record(s.M1);
  std::apply([&](auto... array) { (putArray(e, s.*array), ...); }, kBlocks);
  e.flush();
}

std::vector<uint8_t> encodeChain(const GameState& s) {
  std::vector<uint8_t> out;
  encodeChain(s,
              [&](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); });
  return out;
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
  rt_.replaceFile(kChainFile, [&](rt::CheckedFile& file) {
    encodeChain(state_, [&](const uint8_t* data, size_t size) { file.write(data, size); });
  });
  ProgramLauncher(rt_).PELAUNCH(PETARGET, " /CHAIN");
}

}  // namespace vx
