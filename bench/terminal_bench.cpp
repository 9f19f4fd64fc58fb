// The real terminal's costs: what a program waiting for the user costs (its
// wake-ups a second, all threads counted, and its share of a core, over five
// seconds in tmux) at each of the waits the programs have, beside an editor
// and a pager waiting in the same terminal; how fast a key or a mouse report
// shows (in a pseudo terminal); and the time from the start of a program to
// its first frame on the terminal, and the hand-over. The waits with sound
// through PulseAudio use the test run's own server: run this benchmark
// through tests/e2e/services/with_services.sh for them.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_cpu.h"
#include "runtime/audio/square_synth.h"
#include "runtime/audio/wav_writer.h"
#include "runtime/music.h"
#include "tests/support/pty_session.h"
#include "tests/support/services.h"
#include "tests/support/tmux_session.h"

namespace {

using vx::bench::processUsage;
using vx::e2e::PtySession;
using vx::e2e::SoundServer;
using vx::e2e::TmuxSession;
using Env = std::map<std::string, std::string>;

bool clockOnRow(const TmuxSession& s, int row) {
  static const std::regex clock(".*\\d\\d:\\d\\d:\\d\\d$");
  return std::regex_match(s.row(row), clock);
}

// Brings a program in the session to one of its waits; false when it did
// not get there.
using Reach = std::function<bool(TmuxSession&, const Env&)>;

Reach consoleHost(const std::string& mode, std::function<bool(TmuxSession&)> ready) {
  return [mode, ready](TmuxSession& s, const Env& env) {
    s.addProgram("vx_console_host");
    s.start("vx_console_host", mode.empty() ? std::vector<std::string>{} : std::vector{mode}, env);
    return ready(s);
  };
}

bool kaldronInstructionsQuestion(TmuxSession& s, const Env& env) {
  s.addProgram("KALDRON");
  s.start("KALDRON", {}, env);
  return s.waitForText("Do you want Instructions", 30);
}

// Another terminal program, started through a script of the folder that
// becomes it.
Reach other(const std::string& command, const std::string& readyText) {
  return [command, readyText](TmuxSession& s, const Env& env) {
    s.writeFile("OTHER", "#!/bin/sh\nexec " + command + "\n");
    s.writeFile("TEXT.TXT", "Some text to look at.\n");
    ::chmod((s.folder() + "/OTHER").c_str(), 0755);
    s.start("OTHER", {}, env);
    return s.waitForText(readyText);
  };
}

const std::map<std::string, Reach>& waits() {
  static const std::map<std::string, Reach> w = {
      {"YesNo", kaldronInstructionsQuestion},
      {"CannotFind",
       [](TmuxSession& s, const Env& env) {
         if (!kaldronInstructionsQuestion(s, env)) return false;
         s.type("n");
         return s.waitForText("Cannot find") && s.waitForText("Press any key to continue");
       }},
      {"Pause",
       consoleHost("pause", [](TmuxSession& s) { return s.waitForText("click left mouse"); })},
      {"FieldEditor",
       consoleHost("", [](TmuxSession& s) { return s.waitForRow(3, "Name: ABCD"); })},
      {"LineInput", consoleHost("line", [](TmuxSession& s) { return s.waitForText("Name?"); })},
      {"MenuWithClock", consoleHost("menu",
                                    [](TmuxSession& s) {
                                      return TmuxSession::waitUntil(
                                          [&] { return clockOnRow(s, 1); });
                                    })},
      {"MenuWithoutClock",
       consoleHost("plainmenu", [](TmuxSession& s) { return s.waitForText("Computer"); })},
      {"EndPrompt",
       consoleHost("end", [](TmuxSession& s) { return s.waitForText("Press any key"); })},
      {"Probe",
       [](TmuxSession& s, const Env& env) {
         s.addProbe();
         s.start("PROBE", {}, env);
         return s.waitForRow(20, "READY");
       }},
      {"Vim", other("vim -u NONE -N -n -i NONE TEXT.TXT", "Some text")},
      {"Less", other("less TEXT.TXT", "Some text")},
  };
  return w;
}

// A program waiting with nothing typed: wake-ups a second and share of a
// core over five seconds, after two seconds to settle.
void waiting(benchmark::State& state, const std::string& wait, bool pulse) {
  constexpr double kSeconds = 5;
  double wakeups = 0, percent = 0;
  for (auto _ : state) {
    Env env;
    if (pulse) {
      std::string why;
      const auto server = SoundServer::fromEnvironment(why);
      if (!server) {
        state.SkipWithError(why.c_str());
        break;
      }
      env = {{"PULSE_SERVER", server->server}, {"SDL_AUDIODRIVER", "pulseaudio"}};
    }
    TmuxSession s;
    if (!waits().at(wait)(s, env)) {
      state.SkipWithError("the wait did not come up");
      break;
    }
    const int pid = s.programPid();
    // Past the beep some waits begin with, and the opening of the sound
    // device, which a sound server may take a second for.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto u0 = processUsage(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    auto u1 = processUsage(pid);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    wakeups = static_cast<double>(u1.switches - u0.switches) / wall;
    percent = 100 * (u1.cpuSeconds - u0.cpuSeconds) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["wakeups_per_s"] = wakeups;
  state.counters["cpu_percent"] = percent;
}

#define VX_WAIT(name)                            \
  BENCHMARK_CAPTURE(waiting, name, #name, false) \
      ->Iterations(1)                            \
      ->UseManualTime()                          \
      ->Unit(benchmark::kSecond);
VX_WAIT(YesNo)
VX_WAIT(CannotFind)
VX_WAIT(Pause)
VX_WAIT(FieldEditor)
VX_WAIT(LineInput)
VX_WAIT(MenuWithClock)
VX_WAIT(MenuWithoutClock)
VX_WAIT(EndPrompt)
VX_WAIT(Probe)
VX_WAIT(Vim)
VX_WAIT(Less)
// The same with a sound server behind the audio device instead of SDL's
// dummy driver.
BENCHMARK_CAPTURE(waiting, PauseWithPulseAudio, "Pause", true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(waiting, FieldEditorWithPulseAudio, "FieldEditor", true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// While the title's tune plays to the test run's sound server: KALDRON's
// wake-ups a second, all threads counted, over four seconds of the tune (from
// half a second after the banner shows, when the tune has begun), beside
// paplay playing the same tones (rendered by the program's own voice into a
// WAV file) to the same server, over the same stretch of its playing.
void BM_WakeupsWhileTheTunePlays(benchmark::State& state) {
  constexpr double kSettle = 0.5, kSeconds = 4;
  std::string why;
  const auto server = SoundServer::fromEnvironment(why);
  if (!server) {
    state.SkipWithError(why.c_str());
    return;
  }
  const Env env = {{"PULSE_SERVER", server->server}, {"SDL_AUDIODRIVER", "pulseaudio"}};
  auto measure = [&](int pid) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
    auto u0 = processUsage(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    auto u1 = processUsage(pid);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return static_cast<double>(u1.switches - u0.switches) / wall;
  };
  double kaldron = 0, paplay = 0;
  for (auto _ : state) {
    {
      TmuxSession s;
      s.addProgram("KALDRON");
      s.start("KALDRON", {}, env);
      if (!s.waitForRow(4, "\u2588\u2588")) {
        state.SkipWithError("no title");
        return;
      }
      kaldron = measure(s.programPid());
    }
    const std::string wav = "/tmp/vx_tune_" + std::to_string(::getpid()) + ".wav";
    {
      vx::rt::MusicState music;
      const auto tones =
          vx::rt::parseMusic("MBL8T240o1eg4ea4 eg4ea4 d4c4e2 eg4ea4 eg4ea4 d4c4e2", music).tones;
      auto ring = std::make_unique<vx::rt::ToneRing>();
      double seconds = 0;
      for (const auto& t : tones) {
        ring->push(t);
        seconds += t.seconds;
      }
      vx::rt::SquareSynth synth(44100);
      std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100) + 1);
      synth.render(samples.data(), samples.size(), *ring);
      vx::rt::WavWriter w;
      if (!w.open(wav, 44100)) {
        state.SkipWithError("no WAV file");
        return;
      }
      w.append(samples.data(), samples.size());
      w.close();
    }
    pid_t pid = fork();
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      execlp("paplay", "paplay", wav.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    paplay = measure(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::remove(wav.c_str());
  }
  state.counters["kaldron_wakeups_per_s"] = kaldron;
  state.counters["paplay_wakeups_per_s"] = paplay;
  state.counters["kaldron_over_paplay"] = paplay > 0 ? kaldron / paplay : 0;
}
BENCHMARK(BM_WakeupsWhileTheTunePlays)->Iterations(1)->Unit(benchmark::kSecond);

// The time from sending input to the program until the screen shows its
// answer, 40 times, each after a quarter second with nothing sent; the
// median is the figure.
void echo(benchmark::State& state, PtySession& p, const std::function<std::string(int)>& input,
          const std::function<bool(int)>& shown) {
  std::vector<double> ms;
  for (int i = 0; i < 40 && ms.size() == static_cast<size_t>(i); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    p.waitUntil([] { return true; }, 0);  // whatever came meanwhile
    auto t0 = std::chrono::steady_clock::now();
    p.send(input(i));
    if (!p.waitUntil([&] { return shown(i); }, 2)) break;
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (ms.size() < 40) {
    state.SkipWithError("an answer did not show");
    return;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = (ms[19] + ms[20]) / 2;
  state.counters["max_ms"] = ms.back();
  state.SetIterationTime(ms[20] / 1000);
}

// A letter typed into the field editor, each into the field's next cell and
// then into its last one again and again.
void BM_KeyEchoFieldEditor(benchmark::State& state) {
  for (auto _ : state) {
    PtySession p;
    p.start(TmuxSession::binDir() + "/vx_console_host", {}, "/tmp");
    if (!p.waitForText("Name: ABCD")) {
      state.SkipWithError("no field");
      break;
    }
    std::string field = "ABCD    ";
    size_t pos = 0;
    echo(
        state, p,
        [&](int i) {
          std::string k(1, static_cast<char>('a' + i % 26));
          field[pos] = k[0];
          if (pos + 1 < field.size()) ++pos;
          return k;
        },
        [&](int) {
          std::string want = "Name: " + field;
          while (want.back() == ' ') want.pop_back();
          return p.row(3) == want;
        });
    p.send("\x1b[21~");  // F10
    p.waitForExit(2);
  }
}
BENCHMARK(BM_KeyEchoFieldEditor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyEchoVim(benchmark::State& state) {
  for (auto _ : state) {
    PtySession p;
    p.start("/usr/bin/vim", {"-u", "NONE", "-N", "-n", "-i", "NONE"}, "/tmp");
    if (!p.waitForText("~")) {
      state.SkipWithError("no vim");
      break;
    }
    p.send("i");
    std::string typed;
    echo(
        state, p,
        [&](int i) {
          typed.push_back(static_cast<char>('a' + i % 26));
          return typed.substr(typed.size() - 1);
        },
        [&](int) { return p.row(1) == typed; });
    p.send("\x1b:q!\r");
    p.waitForExit(2);
  }
}
BENCHMARK(BM_KeyEchoVim)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A mouse motion to and fro over two columns, shown by the probe's log of
// the last mouse event.
void BM_MouseEchoProbe(benchmark::State& state) {
  for (auto _ : state) {
    PtySession p;
    p.start(TmuxSession::probeFile(), {}, "/tmp");
    if (!p.waitForText("READY")) {
      state.SkipWithError("no probe");
      break;
    }
    echo(
        state, p, [](int i) { return "\x1b[<35;" + std::to_string(40 + 2 * (i % 2)) + ";12M"; },
        [&](int i) {
          return p.row(22) ==
                 "MOUSE " + std::to_string(40 + 2 * (i % 2)) + " 12 0 #" + std::to_string(i + 1);
        });
    p.send("\x1b[21~");
    p.waitForExit(2);
  }
}
BENCHMARK(BM_MouseEchoProbe)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The menu's highlight moved by the mouse, one item down and up again.
void BM_MouseEchoMenu(benchmark::State& state) {
  for (auto _ : state) {
    PtySession p;
    p.start(TmuxSession::binDir() + "/vx_console_host", {"plainmenu"}, "/tmp");
    if (!p.waitForText("Computer")) {
      state.SkipWithError("no menu");
      break;
    }
    // Highlighted: light grey behind the item's text (rows 11 and 12).
    auto lit = [&](int row) { return p.cell(row, 32).bg == 7; };
    // Once the menu waits (after its beep), a first report only shows the
    // shim where the pointer is.
    p.waitUntil([&] { return lit(11); });
    p.send("\x1b[<35;40;12M");
    echo(
        state, p, [](int i) { return i % 2 == 0 ? "\x1b[<35;40;15M" : "\x1b[<35;40;12M"; },
        [&](int i) { return i % 2 == 0 ? lit(12) && !lit(11) : lit(11) && !lit(12); });
    p.send("\x1b[21~");
    p.waitForExit(2);
  }
}
BENCHMARK(BM_MouseEchoMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The menu's clock: how long after the clock's second begins the new time
// shows on the terminal, over five changes (the wall clock's fraction of a
// second when the change arrives).
void BM_MenuClockAfterTheSecond(benchmark::State& state) {
  for (auto _ : state) {
    PtySession p;
    p.start(TmuxSession::binDir() + "/vx_console_host", {"menu"}, "/tmp");
    static const std::regex clock(".*\\d\\d:\\d\\d:\\d\\d$");
    if (!p.waitUntil([&] { return std::regex_match(p.row(1), clock); })) {
      state.SkipWithError("no clock");
      break;
    }
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
      const std::string shown = p.row(1);
      if (!p.waitUntil([&] { return p.row(1) != shown; }, 2)) break;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      ms.push_back(static_cast<double>(now.tv_nsec) / 1e6);
    }
    if (ms.size() < 5) {
      state.SkipWithError("the clock did not change");
      break;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[2];
    state.counters["max_ms"] = ms.back();
    state.SetIterationTime(ms.back() / 1000);
    p.send("\x1b[21~");
    p.waitForExit(2);
  }
}
BENCHMARK(BM_MenuClockAfterTheSecond)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the start of a program to its first frame on the terminal, read from a
// pseudo terminal as the bytes arrive: the terminal taken over (its screen
// cleared), or the first thing the program draws on it.
void firstFrame(benchmark::State& state, const std::string& path, bool content) {
  for (auto _ : state) {
    PtySession p;
    p.start(path, {}, "/tmp");
    bool drawn = p.waitUntil([&] {
      if (!content) return p.alternateScreen();
      for (int r = 1; r <= 25; ++r)
        if (!p.row(r).empty()) return true;
      return false;
    });
    auto t = std::chrono::steady_clock::now();
    if (!drawn) state.SkipWithError("nothing drawn");
    state.SetIterationTime(std::chrono::duration<double>(t - p.startedAt()).count());
    p.send("\x1b[21~");  // F10
    p.waitForExit(2);
  }
}

void BM_StartToTerminalReadyProbe(benchmark::State& state) {
  firstFrame(state, TmuxSession::probeFile(), false);
}
BENCHMARK(BM_StartToTerminalReadyProbe)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameProbe(benchmark::State& state) {
  firstFrame(state, TmuxSession::probeFile(), true);
}
void BM_StartToFirstFrameKaldron(benchmark::State& state) {
  firstFrame(state, TmuxSession::binDir() + "/KALDRON", true);
}
BENCHMARK(BM_StartToFirstFrameProbe)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameKaldron)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Start to first frame beside the peers, in the same run: each round starts
// KALDRON, VXCREATE, vim -u NONE, less and nano once each, one after another,
// so that all meet the same load; the medians of 20 rounds, and the
// programs' medians over vim's (at most 1 is as fast as vim). A peer that is
// not installed is left out.
void BM_FirstFrameBesidePeers(benchmark::State& state) {
  struct Program {
    std::string name, path;
    std::vector<std::string> args;
    std::vector<double> ms;
  };
  const std::string text = "/tmp/vx_first_frame.txt";
  { std::ofstream(text) << "Some text to look at.\n"; }
  std::vector<Program> programs = {
      {"kaldron", TmuxSession::binDir() + "/KALDRON", {}, {}},
      {"vxcreate", TmuxSession::binDir() + "/VXCREATE", {}, {}},
      {"vim", "/usr/bin/vim", {"-u", "NONE", "-N", "-n", "-i", "NONE", text}, {}},
      {"less", "/usr/bin/less", {text}, {}},
      {"nano", "/usr/bin/nano", {"--ignorercfiles", text}, {}},
  };
  std::erase_if(programs, [](const Program& p) { return ::access(p.path.c_str(), X_OK) != 0; });
  for (auto _ : state) {
    for (int round = 0; round < 20; ++round)
      for (Program& prog : programs) {
        PtySession p;
        p.start(prog.path, prog.args, "/tmp");
        bool drawn = p.waitUntil([&] {
          for (int r = 1; r <= 25; ++r)
            if (!p.row(r).empty()) return true;
          return false;
        });
        auto t = std::chrono::steady_clock::now();
        if (!drawn) {
          state.SkipWithError(("nothing drawn by " + prog.name).c_str());
          return;
        }
        prog.ms.push_back(std::chrono::duration<double, std::milli>(t - p.startedAt()).count());
      }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
  };
  double vim = 0;
  for (const Program& prog : programs) {
    state.counters[prog.name + "_ms"] = median(prog.ms);
    if (prog.name == "vim") vim = median(prog.ms);
  }
  if (vim > 0)
    for (const char* name : {"kaldron", "vxcreate"})
      if (state.counters.count(std::string(name) + "_ms"))
        state.counters[std::string(name) + "_over_vim"] =
            state.counters[std::string(name) + "_ms"] / vim;
  std::remove(text.c_str());
}
BENCHMARK(BM_FirstFrameBesidePeers)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hand-over: from the key that answers the front end's last question
// (the loading line is printed right after it is read) to the game's first
// output on the terminal, with the chain file written, the last picture left
// on the normal screen and the game started in between.
void BM_HandOverKaldron(benchmark::State& state) {
  for (auto _ : state) {
    TmuxSession files;  // only its folder
    files.addProgram("KALDRON");
    files.addStandIn("VX");
    PtySession p;
    p.start(files.folder() + "/KALDRON", {}, files.folder());
    if (!p.waitForText("Do you want Instructions", 30)) state.SkipWithError("no question");
    auto t0 = std::chrono::steady_clock::now();
    p.send("n");
    if (!p.waitForText("VX stand-in started with")) state.SkipWithError("no game");
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    p.waitForExit(2);
  }
}
BENCHMARK(BM_HandOverKaldron)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
