#include "tests/support/sound_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/run_command.h"

namespace vx::e2e::sound {

namespace {

// The number sox's stat prints after a label; -1 when it printed none.
double statValue(const std::string& stat, const std::string& label) {
  size_t at = stat.find(label);
  if (at == std::string::npos) return -1;
  return std::atof(stat.c_str() + stat.find(':', at) + 1);
}

std::string samplesAt(size_t n) {
  return std::to_string(n) + "s";
}

}  // namespace

std::vector<Span> soundsOf(const std::vector<int16_t>& s) {
  std::vector<Span> sounds;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] != 0) ++end;
    sounds.push_back({i, end});
    i = end;
  }
  return sounds;
}

size_t toneStart(const std::vector<int16_t>& s, size_t end, int rate, double hz) {
  const double halfPeriod = rate / hz / 2;
  size_t start = end, i = std::min(end, s.size());
  while (i > 0 && s[i - 1] != 0) {
    size_t runStart = i - 1;
    while (runStart > 0 && s[runStart - 1] == s[i - 1]) --runStart;
    double length = static_cast<double>(i - runStart);
    if (i != end && std::fabs(length - halfPeriod) > 2) break;
    start = runStart;
    i = runStart;
  }
  return start;
}

bool rawToWav(const std::string& raw, const std::string& wav, int rate) {
  int status = -1;
  runCommand({"sox", "-t", "raw", "-r", std::to_string(rate), "-e", "signed", "-b", "16", "-c", "1",
              "-L", raw, wav},
             &status);
  return status == 0;
}

double toneFrequency(const std::string& wav, int rate, Span span, double hz) {
  // sox prints the frequency in whole hertz; read on a clock a hundred times
  // faster, the same samples show it to a hundredth. The filters are scaled
  // with it, so they do the same.
  const double period = rate / hz;
  const size_t settle = static_cast<size_t>(std::lround(3 * period));
  if (span.size() < settle + 2 * period) return -1;
  const double periods = std::floor((static_cast<double>(span.size() - settle) - period) / period);
  const size_t window = static_cast<size_t>(std::lround(periods * period));
  const std::string cutoff = std::to_string(hz * 100);
  std::string stat =
      runCommand({"sox", "-r", std::to_string(rate * 100), wav, "-n", "trim", samplesAt(span.start),
                  samplesAt(span.size()), "lowpass", cutoff, "lowpass", cutoff, "trim",
                  samplesAt(settle), samplesAt(window), "stat"},
                 nullptr, true);
  return statValue(stat, "Rough   frequency") / 100;
}

double roughFrequency(const std::string& wav, Span span) {
  std::string stat =
      runCommand({"sox", wav, "-n", "trim", samplesAt(span.start), samplesAt(span.size()), "stat"},
                 nullptr, true);
  return statValue(stat, "Rough   frequency");
}

void expectTorpedo(const std::vector<int16_t>& s, const std::string& wav, int rate, Span torpedo) {
  const size_t end = torpedo.end;
  const size_t start = toneStart(s, end, rate, 40);
  // 10 ticks of 1/18.2 s from the first whole half-period on: up to one
  // half-period (12.5 ms) short.
  EXPECT_NEAR(static_cast<double>(end - start) / rate, 10 / 18.2 - 0.006, 0.012);
  EXPECT_NEAR(toneFrequency(wav, rate, {start, end}, 40), 40, 40 * 0.005);
  // Before it, the sweep: 60 tones of 0.2 tick each, and no 40 Hz among
  // their last ones.
  ASSERT_GT(start, torpedo.start + 2000);
  EXPECT_NEAR(static_cast<double>(start - torpedo.start) / rate, 12 / 18.2 + 0.006, 0.012);
  EXPECT_GT(roughFrequency(wav, {start - 2000, start}), 400);
}

}  // namespace vx::e2e::sound
