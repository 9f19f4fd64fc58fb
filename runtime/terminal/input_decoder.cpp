#include "runtime/terminal/input_decoder.h"

#include "runtime/cp437.h"

namespace vx::rt {

namespace {
constexpr int kEsc = 27;
}  // namespace

bool InputDecoder::keyEvent(const Token& t, InputEvent& ev) const {
  if (t.keyCode) {
    const int v = t.value;
    int scanCode = 0;
    if (v == codes_.up)
      scanCode = scan::kUp;
    else if (v == codes_.down)
      scanCode = scan::kDown;
    else if (v == codes_.left)
      scanCode = scan::kLeft;
    else if (v == codes_.right)
      scanCode = scan::kRight;
    else if (v == codes_.home)
      scanCode = scan::kHome;
    else if (v == codes_.end)
      scanCode = scan::kEnd;
    else if (v == codes_.insert)
      scanCode = scan::kInsert;
    else if (v == codes_.del)
      scanCode = scan::kDelete;
    else if (v == codes_.pageUp)
      scanCode = scan::kPageUp;
    else if (v == codes_.pageDown)
      scanCode = scan::kPageDown;
    else if (v >= codes_.f1 && v < codes_.f1 + 10)
      scanCode = scan::kF1 + (v - codes_.f1);
    else if (v == codes_.f1 + 10)
      scanCode = scan::kF11;
    else if (v == codes_.f1 + 11)
      scanCode = scan::kF12;
    else if (v == codes_.backspace) {
      ev = InputEvent::Key("\x08");
      return true;
    } else if (v == codes_.enter) {
      ev = InputEvent::Key("\r");
      return true;
    }
    if (scanCode == 0) return false;  // a key the text screen's keyboard has not
    ev = InputEvent::Extended(scanCode);
    return true;
  }
  const int c = t.value;
  if (c == 127 || c == 8) {  // Backspace, whichever the terminal sends
    ev = InputEvent::Key("\x08");
    return true;
  }
  if (c == '\n' || c == '\r') {
    ev = InputEvent::Key("\r");
    return true;
  }
  if (c >= 0 && c < 127) {
    ev = InputEvent::Key(std::string(1, static_cast<char>(c)));
    return true;
  }
  auto code = unicodeToCp437(static_cast<char32_t>(c));
  if (!code) return false;
  ev = InputEvent::Key(std::string(1, static_cast<char>(*code)));
  return true;
}

void InputDecoder::applyButton(int code, bool release, bool motion) {
  if (code & 64) return;  // wheel
  int b = code & 3;
  if (motion) {
    // Motion names a button held, or none (3): a release the terminal did
    // not report, outside its window, is made up for here.
    if (b == 3)
      buttons_ = 0;
    else if (b == 0)
      buttons_ |= 1;
    else if (b == 2)
      buttons_ |= 2;
    return;
  }
  if (b == 3) {  // the X10 form's release: which button is not said
    buttons_ = 0;
    return;
  }
  int bit = b == 0 ? 1 : (b == 2 ? 2 : 0);
  if (release)
    buttons_ &= ~bit;
  else
    buttons_ |= bit;
}

// ESC [ < code ; col ; row (M press or motion, m release), from the '<'.
InputDecoder::Parse InputDecoder::parseSgr(size_t i, size_t& end, InputEvent& ev) {
  int nums[3] = {0, 0, 0};
  for (int n = 0; n < 3; ++n) {
    int digits = 0;
    for (;; ++i) {
      if (i >= pending_.size()) return Parse::NeedMore;
      const Token& t = pending_[i];
      if (t.keyCode || t.value < '0' || t.value > '9') break;
      if (++digits > 5) return brokenSgr(i, end);
      nums[n] = nums[n] * 10 + (t.value - '0');
    }
    if (digits == 0) return brokenSgr(i, end);
    const Token& sep = pending_[i];
    const bool fits =
        !sep.keyCode && (n < 2 ? sep.value == ';' : sep.value == 'M' || sep.value == 'm');
    if (!fits) return brokenSgr(i, end);
    ++i;
  }
  bool release = pending_[i - 1].value == 'm';
  applyButton(nums[0], release, (nums[0] & 32) != 0);
  ev = InputEvent::Mouse(nums[1], nums[2], buttons_);
  end = i;
  return Parse::Done;
}

// A report in the SGR form that the token at `at` does not fit: it is a
// control sequence all the same, dropped whole - up to its final byte, which
// may be still to come. A control character or a key there begins something
// of its own and is kept.
InputDecoder::Parse InputDecoder::brokenSgr(size_t at, size_t& end) {
  const Token& t = pending_[at];
  end = at;
  if (!t.keyCode && t.value >= 0x20 && t.value <= 0x7E) {
    end = at + 1;
    skipping_ = t.value <= 0x3F;  // a parameter byte: the final one follows
  }
  return Parse::Broken;
}

void InputDecoder::skipBrokenSequence() {
  while (skipping_ && !pending_.empty()) {
    const Token t = pending_.front();
    if (t.keyCode || t.value < 0x20 || t.value > 0x7E) {
      skipping_ = false;
      return;
    }
    pending_.pop_front();
    if (t.value >= 0x40) skipping_ = false;  // the final byte
  }
}

// ESC [ M then three bytes: code, col and row, each plus 32.
InputDecoder::Parse InputDecoder::parseX10(size_t i, size_t& end, InputEvent& ev) {
  int v[3];
  for (size_t k = 0; k < 3; ++k) {
    if (i + k >= pending_.size()) return Parse::NeedMore;
    const Token& t = pending_[i + k];
    if (t.keyCode || t.value < 32) {
      end = i + k;  // a control character or a key: kept
      return Parse::Broken;
    }
    v[k] = t.value - 32;
  }
  applyButton(v[0], false, (v[0] & 32) != 0);
  ev = InputEvent::Mouse(v[1], v[2], buttons_);
  end = i + 3;
  return Parse::Done;
}

// Whether the tokens at the front are a mouse report, or may be the start of one.
InputDecoder::Parse InputDecoder::parseReport(size_t& end, InputEvent& ev) {
  const Token& t = pending_.front();
  if (t.keyCode && t.value == codes_.mouse) {
    // The library matched the start of a report; the rest follows as
    // characters: SGR numbers, or the three X10 bytes.
    if (pending_.size() < 2) return Parse::NeedMore;
    if (isChar(1, '<')) return parseSgr(2, end, ev);
    const Token& u = pending_[1];
    if (!u.keyCode && u.value >= '0' && u.value <= '9') return parseSgr(1, end, ev);
    return parseX10(1, end, ev);
  }
  // An Esc alone is the key; Esc and '[' wait for what follows.
  if (t.keyCode || t.value != kEsc || !isChar(1, '[')) return Parse::NotMouse;
  if (pending_.size() == 2) return Parse::NeedMore;
  if (isChar(2, '<')) return parseSgr(3, end, ev);
  if (isChar(2, 'M')) return parseX10(3, end, ev);
  return Parse::NotMouse;
}

bool InputDecoder::next(InputEvent& ev) {
  for (;;) {
    skipBrokenSequence();
    if (pending_.empty()) return false;
    size_t end = 0;
    const Parse p = parseReport(end, ev);
    if (p == Parse::NeedMore) return false;
    if (p == Parse::Done || p == Parse::Broken) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end));
      if (p == Parse::Done) return true;
      continue;
    }
    const Token t = pending_.front();
    pending_.pop_front();
    if (keyEvent(t, ev)) return true;
  }
}

}  // namespace vx::rt
