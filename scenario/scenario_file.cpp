#include "scenario/scenario_file.h"

#include <algorithm>

#include "runtime/bytes.h"
#include "runtime/errors.h"
#include "scenario/messages.h"
#include "scenario/new_game.h"
#include "scenario/ship_types.h"
#include "suite/state_memory.h"

namespace vx {

namespace {

// The file number every routine of the library works with.
constexpr int kFile = 1;
// The header and the nine markers, which the memory count leaves out. Every
// stored element takes at least as much memory as it takes bytes in the file
// (a LOCATION text 2 bytes and its length in the file; in memory its object,
// and beyond 15 bytes a block longer than the text), so a file that loads
// within the memory limit is never read further than the limit plus these
// bytes: a file is read no further.
constexpr int64_t kUncountedBytes = 12 + 8 * 2;
constexpr int64_t kLongestUsefulScenario =
    static_cast<int64_t>(kStateMemoryLimit) + kUncountedBytes;
static_assert(elementMemory<std::string>() >= 2 + kTextInPlace);
static_assert(textMemory(kTextInPlace + 1) >= 2 + kTextInPlace + 1);
static_assert(elementMemory<FLEETS>() >= FLEETS::kBytes);
static_assert(elementMemory<SHIPS>() >= SHIPS::kBytes);
constexpr int32_t kLongestLocation = 32767;

void putTable(rt::ByteWriter& w, const Array2<int16_t>& a, int32_t rows, int32_t cols) {
  for (int32_t i = 1; i <= rows; ++i)
    for (int32_t j = 1; j <= cols; ++j) w.i16(a(i, j));
  w.i16(SECTIONMARK);
}

bool getTable(rt::ByteReader& r, Array2<int16_t>& a, int32_t rows, int32_t cols) {
  for (int32_t i = 1; i <= rows; ++i)
    for (int32_t j = 1; j <= cols; ++j) a(i, j) = r.i16();
  return r.i16() == SECTIONMARK;
}

}  // namespace

std::vector<uint8_t> encodeScenario(const GameState& s) {
  rt::ByteWriter w;
  for (int16_t v : {FILETAG, s.STARDATE, s.QUADSIZE, s.TOTFLEETNUM, s.TOTSHIPNUM, SECTIONMARK})
    w.i16(v);
  for (int32_t i = 1; i <= s.QUADSIZE; ++i)
    for (int32_t j = 1; j <= s.QUADSIZE; ++j) {
      const std::string& text = s.LOCATION(i, j);
      if (text.size() > static_cast<size_t>(kLongestLocation))
        throw rt::RuntimeError(6, "Overflow");
      w.i16(static_cast<int16_t>(text.size()));
      w.raw(text);
    }
  w.i16(SECTIONMARK);
  putTable(w, s.STATUS, s.TOTSHIPNUM, kDeviceCount);
  putTable(w, s.CONTROL, s.TOTSHIPNUM, kDeviceCount);
  putTable(w, s.DAMGE, s.TOTSHIPNUM, kDeviceCount);
  putTable(w, s.DISTANCE, s.TOTSHIPNUM, s.TOTSHIPNUM);
  putTable(w, s.DIRECTION, s.TOTSHIPNUM, s.TOTSHIPNUM);
  for (int32_t i = 1; i <= s.TOTFLEETNUM; ++i) encode(w, s.FLEET(i));
  w.i16(SECTIONMARK);
  for (int32_t i = 1; i <= s.TOTSHIPNUM; ++i) encode(w, s.SHIP(i));
  w.i16(SECTIONMARK);
  return std::move(w.bytes());
}

bool decodeScenario(const std::vector<uint8_t>& bytes, GameState& out, uint64_t memoryLimit) {
  rt::ByteReader r(bytes);
  if (r.i16() != FILETAG) return false;
  const int16_t stardate = r.i16();
  const int16_t n = r.i16();
  const int16_t f = r.i16();
  const int16_t s = r.i16();
  if (r.i16() != SECTIONMARK) return false;
  if (n < 0 || f < 0 || s < 0) return false;

  // The fewest bytes the eight sections take with these counts (every
  // LOCATION text empty); nothing is dimensioned for a file that cannot
  // hold them.
  const uint64_t N = static_cast<uint64_t>(n), F = static_cast<uint64_t>(f),
                 S = static_cast<uint64_t>(s);
  const uint64_t least = 2 * N * N + 3 * 2 * kDeviceCount * S + 2 * 2 * S * S + FLEETS::kBytes * F +
                         SHIPS::kBytes * S + 8 * 2;
  if (least > r.remaining()) return false;
  // The memory of the arrays dimensioned below, counted before they are.
  MemoryBudget budget(memoryLimit);
  const uint64_t ships = S + 1, quadrants = (N + 1) * (N + 1);
  if (!budget.takeElements<std::string>(quadrants) || !budget.takeElements<FLEETS>(F + 1) ||
      !budget.takeElements<SHIPS>(ships) ||
      !budget.takeElements<int16_t>(3 * ships * (kDeviceCount + 1)) ||
      !budget.takeElements<int16_t>(2 * ships * ships) || !budget.takeElements<std::string>(ships))
    return false;

  // Everything is read into a fresh state, so that a damaged file never
  // leaves the program's state half replaced.
  GameState g;
  g.LOCATION.dim(n, n);
  g.FLEET.dim(f);
  g.SHIP.dim(s);
  g.STATUS.dim(s, kDeviceCount);
  g.CONTROL.dim(s, kDeviceCount);
  g.DAMGE.dim(s, kDeviceCount);
  g.DISTANCE.dim(s, s);
  g.DIRECTION.dim(s, s);
  g.MESSAGE.dim(s);

  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      const int16_t len = r.i16();
      if (len < 0 || static_cast<size_t>(len) > r.remaining()) return false;
      if (!budget.takeText(static_cast<uint64_t>(len))) return false;
      g.LOCATION(i, j) = r.text(static_cast<size_t>(len));
    }
  if (r.i16() != SECTIONMARK) return false;
  if (!getTable(r, g.STATUS, s, kDeviceCount) || !getTable(r, g.CONTROL, s, kDeviceCount) ||
      !getTable(r, g.DAMGE, s, kDeviceCount) || !getTable(r, g.DISTANCE, s, s) ||
      !getTable(r, g.DIRECTION, s, s))
    return false;
  for (int32_t i = 1; i <= f; ++i) decode(r, g.FLEET(i));
  if (r.i16() != SECTIONMARK) return false;
  for (int32_t i = 1; i <= s; ++i) decode(r, g.SHIP(i));
  if (r.i16() != SECTIONMARK) return false;

  out.STARDATE = stardate;
  out.QUADSIZE = n;
  out.TOTFLEETNUM = f;
  out.TOTSHIPNUM = s;
  out.LOCATION = std::move(g.LOCATION);
  out.FLEET = std::move(g.FLEET);
  out.SHIP = std::move(g.SHIP);
  out.STATUS = std::move(g.STATUS);
  out.CONTROL = std::move(g.CONTROL);
  out.DAMGE = std::move(g.DAMGE);
  out.DISTANCE = std::move(g.DISTANCE);
  out.DIRECTION = std::move(g.DIRECTION);
  out.MESSAGE = std::move(g.MESSAGE);
  return true;
}

void ScenarioFile::VXSAVE() {
  rt_.clearScreen();
  rt_.locate(22, 2);
  std::string name = rt_.readLine("Input Scenario Filename");
  rt_.locate(22, 2);
  rt_.printLine(std::string(36, ' '));
  if (name.empty()) return;
  if (name.size() > 8) name.resize(8);
  // The whole file is made before it is written, so a state that cannot
  // be stored stops before a byte of the file is touched; a file that
  // cannot be written whole is left as it was.
  rt_.writeOverFile(name + ".DAT", encodeScenario(s_));
}

// The file test: the file exists and begins with FILETAG. A file that
// passes is read whole (up to the largest size taken) into `bytes`.
bool ScenarioFile::readScenario(const std::string& fullName, std::vector<uint8_t>& bytes) {
  if (!rt_.fileExists(fullName)) return false;
  try {
    // Opened for reading only: the test never creates or changes a file.
    rt_.openFile(fullName, kFile, rt::FileMode::Input);
  } catch (const rt::RuntimeError& e) {
    if (e.number() != 75) throw;
    return false;  // there, but not readable
  }
  bytes = rt_.readBytes(kFile, 2);
  const bool tagged = rt::ByteReader(bytes).i16() == FILETAG;
  if (tagged) {
    // The rest goes straight into place: the file is held once.
    const int64_t length = std::min(rt_.fileLength(kFile), kLongestUsefulScenario);
    if (length > 2) {
      bytes.resize(static_cast<size_t>(length));
      rt_.readInto(kFile, bytes.data() + 2, bytes.size() - 2);
    }
  }
  rt_.closeFile(kFile);
  return tagged;
}

void ScenarioFile::VXLOAD(std::string& NAME) {
  s_.TURN = 1;
  MessageFiles(rt_).clearTemporaryFiles();

  rt_.locate(22, 2);
  rt_.print("Path: ");
  std::string path(72, ' ');
  std_.FIELDEDITOR(path, 0);
  rt_.locate(22, 2);
  rt_.print(std::string(79, ' '));

  std::vector<uint8_t> bytes;
  for (;;) {
    path = Standard::TRIM(path);
    rt_.beep();
    rt_.locate(22, 2);
    NAME = rt_.readLine("Input Scenario Filename");
    rt_.locate(22, 2);
    rt_.printLine(std::string(38, ' '));
    if (NAME.empty()) return;
    if (NAME.size() > 8) NAME.resize(8);
    const std::string fullName = path + NAME + ".DAT";
    rt_.locate(22, 2);
    rt_.printLine("Loading: " + fullName);
    if (readScenario(fullName, bytes)) break;
    rt_.locate(22, 2);
    rt_.printLine(" File " + fullName + " does not exist.");
    std_.PAUSE();
    rt_.locate(22, 2);
    rt_.printLine(std::string(76, ' '));
  }

  // A wrong marker, or a file too damaged to hold what its counts say, ends
  // the program at once and without a message; the state stays as it was.
  if (!decodeScenario(bytes, s_)) rt_.exitNow();
  if (s_.DEBUG == 1 && s_.TOTSHIPNUM == 0) rt_.exitNow();
  if (s_.PROGMODE != 3) NewGame(s_, rt_, std_).INITIALIZE();
}

}  // namespace vx
