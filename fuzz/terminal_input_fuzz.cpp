// Feeds arbitrary input to the terminal input decoder: bytes below 0xF0 are
// characters (their code points), 0xF0 and up are the terminal library's key
// codes (the mouse key among them). Besides not crashing, the decoder must:
// - decode the input the same however it is cut into reads, except right
//   after an Esc (where a cut is the escape delay running out);
// - wherever a mouse report comes once all before it has been read (in the
//   middle of a sequence too, which the report's Esc cuts off), give that
//   report as one mouse event and nothing else, never keys;
// - there also, for a report whose Esc came alone: give the Esc key, and
//   nothing of the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/terminal/input_decoder.h"
#include "tests/support/key_codes.h"

namespace {

using vx::rt::InputDecoder;
using vx::rt::InputEvent;
using Token = InputDecoder::Token;

const InputDecoder::KeyCodes& kCodes = vx::testing::kLibraryKeyCodes;

// The key codes bytes 0xF0 to 0xFF stand for: the ones the decoder knows,
// F10, the mouse key, and one it does not know.
constexpr int kKeyCodes[16] = {259, 258, 260, 261, 262, 360, 331, 330,
                               339, 338, 265, 274, 263, 343, 409, 1000};

std::vector<Token> tokensOf(const uint8_t* data, size_t size) {
  std::vector<Token> tokens;
  tokens.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    tokens.push_back(b >= 0xF0 ? Token{true, kKeyCodes[b - 0xF0]} : Token{false, b});
  }
  return tokens;
}

bool isEsc(const Token& t) {
  return !t.keyCode && t.value == 27;
}

// An event as one number, so that runs of them compare cheaply: a key's
// one or two bytes, or a mouse event's cell and buttons.
uint64_t packed(const InputEvent& e) {
  if (e.type == InputEvent::Type::Mouse)
    return uint64_t{1} << 63 | uint64_t(uint32_t(e.col)) << 32 |
           uint64_t(uint32_t(e.row) & 0xFFFFFF) << 8 | uint8_t(e.buttons);
  uint64_t k = e.key.size();
  for (unsigned char c : e.key) k = k << 8 | c;
  return k;
}

void drain(InputDecoder& d, std::vector<uint64_t>& out) {
  InputEvent e;
  while (d.next(e)) out.push_back(packed(e));
}

std::vector<uint64_t> decodeWhole(const std::vector<Token>& tokens, size_t from, size_t to,
                                  InputDecoder& d) {
  std::vector<uint64_t> out;
  for (size_t i = from; i < to; ++i) d.feed(tokens[i]);
  drain(d, out);
  return out;
}

// A well-formed report, chosen by the input's size so that the input's own
// bytes are all stream: the SGR and X10 forms, presses, releases, motion and
// the wheel, at cells within the X10 form's reach.
struct Report {
  std::string bytes;
  int col, row;
};
Report reportFor(size_t size) {
  const int col = 1 + static_cast<int>(size % 80);
  const int row = 1 + static_cast<int>(size / 80 % 25);
  static constexpr int kButtons[] = {0, 2, 34, 35, 64, 0, 3, 32};
  const size_t k = size % 8;
  const int button = kButtons[k];
  if (k < 5) {
    return {"\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
                std::to_string(row) + (k == 1 ? "m" : "M"),
            col, row};
  }
  return {std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
              static_cast<char>(32 + row),
          col, row};
}

void feedBytes(InputDecoder& d, const std::string& bytes) {
  for (unsigned char c : bytes) d.feed({false, c});
}

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The report arriving where the decoder has read everything it was given.
void checkReportAt(const InputDecoder& at, const Report& report) {
  InputDecoder d = at;
  feedBytes(d, report.bytes);
  InputEvent e;
  int events = 0;
  while (d.next(e)) {
    ++events;
    check(e.type == InputEvent::Type::Mouse && e.col == report.col && e.row == report.row);
  }
  check(events == 1 && !d.incomplete());

  // Its Esc alone, then the rest.
  InputDecoder lone = at;
  lone.feed({false, 27});
  check(lone.next(e) && e.type == InputEvent::Type::Key && e.key == "\x1b" && !lone.next(e));
  feedBytes(lone, report.bytes.substr(1));
  check(!lone.next(e) && !lone.incomplete());
}

// Every cut of a short input; a spread of cuts of a longer one.
std::vector<size_t> cutsOf(size_t size) {
  std::vector<size_t> cuts;
  const size_t step = size <= 16 ? 1 : size / 16;
  for (size_t k = 1; k < size; k += step) cuts.push_back(k);
  return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Token> tokens = tokensOf(data, size);
  InputDecoder whole(kCodes);
  const std::vector<uint64_t> events = decodeWhole(tokens, 0, tokens.size(), whole);

  // One cut anywhere but right after an Esc.
  for (size_t k : cutsOf(tokens.size())) {
    if (isEsc(tokens[k - 1])) continue;
    InputDecoder d(kCodes);
    std::vector<uint64_t> out = decodeWhole(tokens, 0, k, d);
    const std::vector<uint64_t> rest = decodeWhole(tokens, k, tokens.size(), d);
    out.insert(out.end(), rest.begin(), rest.end());
    check(out == events);
  }

  // Every token read on its own, but an Esc together with what follows it;
  // after each read of a short input, and a spread of those of a longer
  // one, a report arriving there.
  const Report report = reportFor(size);
  const size_t every = tokens.size() <= 32 ? 1 : tokens.size() / 32;
  InputDecoder d(kCodes);
  std::vector<uint64_t> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    d.feed(tokens[i]);
    if (isEsc(tokens[i]) && i + 1 < tokens.size()) continue;
    drain(d, out);
    if (i % every == 0) checkReportAt(d, report);
  }
  check(out == events);
  return 0;
}
