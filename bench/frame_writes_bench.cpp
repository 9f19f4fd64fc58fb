// How many write() calls a program makes to its terminal up to its first
// complete frame, and how many that frame itself takes: a frame sent in
// pieces can show half drawn on a slow link. The program runs under strace
// on a pseudo terminal; the writes it traced are replayed through libvterm
// to find the first one after which the screen shows anything, and the
// frame is the burst of writes around it (no gap of 2 ms or more).
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/tmux_session.h"

namespace {

using vx::e2e::PtySession;
using vx::e2e::TmuxSession;

struct Write {
  double at = 0;  // seconds, from strace -ttt
  std::string bytes;
};

int hexDigit(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The writes to standard output in a trace made with -f -ttt -xx.
std::vector<Write> tracedWrites(const std::string& file) {
  std::vector<Write> writes;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t call = line.find("write(1, \"");
    if (call == std::string::npos) continue;
    Write w;
    // "PID SECONDS write(...": the time is the word before the call.
    const size_t timeEnd = line.rfind(' ', call);
    const size_t timeStart = line.rfind(' ', timeEnd - 1);
    w.at = std::stod(line.substr(timeStart + 1, timeEnd - timeStart - 1));
    for (size_t i = call + 10; i + 3 < line.size() && line[i] == '\\' && line[i + 1] == 'x'; i += 4)
      w.bytes.push_back(static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3])));
    writes.push_back(std::move(w));
  }
  return writes;
}

bool showsAnything(VTermScreen* screen) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell;
      if (vterm_screen_get_cell(screen, {r, c}, &cell) && cell.chars[0] != 0 &&
          cell.chars[0] != ' ')
        return true;
    }
  return false;
}

void firstFrameWrites(benchmark::State& state, const std::string& program) {
  double toFrame = 0, inFrame = 0;
  for (auto _ : state) {
    TmuxSession files;  // only its folder
    files.addProgram(program);
    const std::string trace = files.folder() + "/../writes.trace";
    PtySession p;
    p.start("/usr/bin/strace",
            {"-f", "-ttt", "-xx", "-s", "1000000", "-e", "trace=write", "-e", "signal=none", "-o",
             trace, "./" + program},
            files.folder(), {{"SDL_AUDIODRIVER", "dummy"}});
    const bool drawn = p.waitUntil([&] {
      for (int r = 1; r <= 25; ++r)
        if (!p.row(r).empty()) return true;
      return false;
    });
    if (!drawn) state.SkipWithError("nothing drawn");
    // Ended once the first frame is over (nothing sent for a tenth of a
    // second), so that what the ending sends is no part of it.
    size_t seen = 0;
    auto lastChange = std::chrono::steady_clock::now();
    p.waitUntil([&] {
      const auto now = std::chrono::steady_clock::now();
      if (p.output().size() != seen) {
        seen = p.output().size();
        lastChange = now;
      }
      return now - lastChange > std::chrono::milliseconds(100);
    });
    p.send("\x1b[21~");  // F10
    p.waitForExit(5);

    const std::vector<Write> writes = tracedWrites(trace);
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    size_t first = writes.size();
    for (size_t i = 0; i < writes.size() && first == writes.size(); ++i) {
      vterm_input_write(vt, writes[i].bytes.data(), writes[i].bytes.size());
      if (showsAnything(screen)) first = i;
    }
    vterm_free(vt);
    if (first == writes.size()) {
      state.SkipWithError("no write drew anything");
      break;
    }
    constexpr double kGap = 0.002;
    size_t start = first, end = first;
    while (start > 0 && writes[start].at - writes[start - 1].at < kGap) --start;
    while (end + 1 < writes.size() && writes[end + 1].at - writes[end].at < kGap) ++end;
    toFrame += static_cast<double>(end + 1);
    inFrame += static_cast<double>(end - start + 1);
  }
  state.counters["writes_to_first_frame"] =
      benchmark::Counter(toFrame, benchmark::Counter::kAvgIterations);
  state.counters["writes_of_first_frame"] =
      benchmark::Counter(inFrame, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(firstFrameWrites, Kaldron, "KALDRON")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstFrameWrites, Vxcreate, "VXCREATE")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
