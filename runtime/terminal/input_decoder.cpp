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
      if (t.keyCode) return Parse::NotMouse;
      if (t.value >= '0' && t.value <= '9') {
        if (++digits > 5) return Parse::NotMouse;
        nums[n] = nums[n] * 10 + (t.value - '0');
        continue;
      }
      break;
    }
    if (digits == 0) return Parse::NotMouse;
    int sep = pending_[i].value;
    if (n < 2 && sep != ';') return Parse::NotMouse;
    if (n == 2 && sep != 'M' && sep != 'm') return Parse::NotMouse;
    ++i;
  }
  bool release = !pending_[i - 1].keyCode && pending_[i - 1].value == 'm';
  applyButton(nums[0], release, (nums[0] & 32) != 0);
  ev = InputEvent::Mouse(nums[1], nums[2], buttons_);
  end = i;
  return Parse::Done;
}

// ESC [ M then three bytes: code, col and row, each plus 32.
InputDecoder::Parse InputDecoder::parseX10(size_t i, size_t& end, InputEvent& ev) {
  if (i + 3 > pending_.size()) return Parse::NeedMore;
  int v[3];
  for (int k = 0; k < 3; ++k) {
    const Token& t = pending_[i + static_cast<size_t>(k)];
    if (t.keyCode || t.value < 32) return Parse::NotMouse;
    v[k] = t.value - 32;
  }
  applyButton(v[0], false, (v[0] & 32) != 0);
  ev = InputEvent::Mouse(v[1], v[2], buttons_);
  end = i + 3;
  return Parse::Done;
}

bool InputDecoder::next(InputEvent& ev) {
  while (!pending_.empty()) {
    const Token t = pending_.front();
    Parse p = Parse::NotMouse;
    size_t end = 0;
    if (t.keyCode && t.value == codes_.mouse) {
      // The library matched the start of a mouse report; the rest follows as
      // characters: SGR numbers, or the three X10 bytes.
      bool sgr =
          pending_.size() > 1 && !pending_[1].keyCode &&
          (pending_[1].value == '<' || (pending_[1].value >= '0' && pending_[1].value <= '9'));
      if (pending_.size() < 2)
        p = Parse::NeedMore;
      else
        p = sgr ? parseSgr(pending_[1].value == '<' ? 2 : 1, end, ev) : parseX10(1, end, ev);
      if (p == Parse::NotMouse) p = Parse::Done, end = 1, ev = InputEvent{};
    } else if (!t.keyCode && t.value == kEsc) {
      if (pending_.size() == 1)
        p = Parse::NotMouse;
      else if (isChar(1, '[')) {
        if (pending_.size() == 2)
          p = Parse::NeedMore;
        else if (isChar(2, '<'))
          p = parseSgr(3, end, ev);
        else if (isChar(2, 'M'))
          p = parseX10(3, end, ev);
      }
    }
    if (p == Parse::NeedMore && !flush_) return false;
    flush_ = false;
    if (p == Parse::Done) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end));
      if (ev.type == InputEvent::Type::Mouse) return true;
      continue;
    }
    pending_.pop_front();
    if (keyEvent(t, ev)) return true;
  }
  flush_ = false;
  return false;
}

}  // namespace vx::rt
