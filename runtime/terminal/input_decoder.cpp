#include "runtime/terminal/input_decoder.h"

#include "runtime/cp437.h"

namespace vx::rt {

namespace {

constexpr int kEsc = 27;
// Parameter and intermediate bytes a sequence we know can have: the longest
// is a mouse report's "<99999;99999;99999".
constexpr size_t kLongestSequence = 32;

bool isParameter(int c) {
  return c >= 0x30 && c <= 0x3F;
}
bool isIntermediate(int c) {
  return c >= 0x20 && c <= 0x2F;
}
bool isFinal(int c) {
  return c >= 0x40 && c <= 0x7E;
}

// The parameters of a key sequence: "n", "n;m", ";m" or none. n is -1 when
// it is not given; the modifier m is 1 (none) when it is not given.
bool keyParameters(const std::string& p, int& n, int& modifier) {
  n = -1;
  modifier = -1;
  int* field = &n;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      if (*field < 0) *field = 0;
      if (*field < 100000) *field = *field * 10 + (c - '0');
    } else if (c == ';' && field == &n) {
      field = &modifier;
    } else {
      return false;
    }
  }
  if (modifier < 0) modifier = 1;
  return true;
}

// The key of CSI n ~ (the VT220's editing keypad and function keys, and the
// rxvt family's Home and End): its scan code, or 0.
int tildeKey(int n, bool modified) {
  switch (n) {
    case 1:
    case 7:
      return scan::kHome;
    case 2:
      return scan::kInsert;
    case 3:
      return scan::kDelete;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPageUp;
    case 6:
      return scan::kPageDown;
    default:
      break;
  }
  // A function key with a modifier is another key (xterm's F13 and up).
  if (modified) return 0;
  if (n >= 11 && n <= 15) return scan::kF1 + (n - 11);
  if (n >= 17 && n <= 21) return scan::kF1 + 5 + (n - 17);
  if (n == 23) return scan::kF11;
  if (n == 24) return scan::kF12;
  return 0;
}

// The key of CSI letter or SS3 letter: the cursor keys, Home and End (any
// modifier), and F1 to F4 (none); its scan code, or 0.
int letterKey(int final, bool modified) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return modified ? 0 : scan::kF1 + (final - 'P');
    default:
      return 0;
  }
}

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

// CSI < code ; col ; row, ending in M (press or motion) or m (release); the
// parameters are in params_. Anything else of that shape is dropped.
bool InputDecoder::sgrReport(char final, InputEvent& ev) {
  if (final != 'M' && final != 'm') return false;
  int nums[3] = {0, 0, 0};
  int n = 0, digits = 0;
  for (size_t i = 1; i < params_.size(); ++i) {
    const char c = params_[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 5) return false;
      nums[n] = nums[n] * 10 + (c - '0');
    } else if (c == ';' && digits > 0 && n < 2) {
      ++n;
      digits = 0;
    } else {
      return false;
    }
  }
  if (n != 2 || digits == 0) return false;
  if (dropReport_) return false;
  applyButton(nums[0], final == 'm', (nums[0] & 32) != 0);
  ev = InputEvent::Mouse(nums[1], nums[2], buttons_);
  return true;
}

// A complete CSI sequence: a key or a mouse report, or nothing (dropped).
bool InputDecoder::sequenceEvent(char final, InputEvent& ev) {
  if (malformed_ || !intermediates_.empty()) return false;
  if (!params_.empty() && params_[0] == '<') return sgrReport(final, ev);
  int n = 0, modifier = 1;
  if (!keyParameters(params_, n, modifier)) return false;
  const bool modified = modifier != 1;
  int key = 0;
  if (final == '~')
    key = tildeKey(n, modified);
  else if (n == -1 || n == 1)
    key = letterKey(final, modified);
  if (key == 0) return false;
  ev = InputEvent::Extended(key);
  return true;
}

// ESC O and one byte: the cursor keys, Home, End and F1-F4 as the VT100
// family sends them, and the keypad in its application mode (which the
// terminal's keypad-transmit mode may turn on): Enter, digits and signs.
bool InputDecoder::ss3Event(int final, InputEvent& ev) const {
  if (const int key = letterKey(final, false)) {
    ev = InputEvent::Extended(key);
    return true;
  }
  if (final == 'M') {
    ev = InputEvent::Key("\r");
    return true;
  }
  if ((final >= 'j' && final <= 'y') || final == 'X') {
    static constexpr char kKeypad[] = "*+,-./0123456789";  // j to y
    ev = InputEvent::Key(std::string(1, final == 'X' ? '=' : kKeypad[final - 'j']));
    return true;
  }
  return false;
}

void InputDecoder::beginSequence(State s) {
  state_ = s;
  params_.clear();
  intermediates_.clear();
  malformed_ = false;
  x10Count_ = 0;
}

void InputDecoder::endSequence() {
  state_ = State::Ground;
  dropReport_ = false;
}

bool InputDecoder::step(InputEvent& ev) {
  const Token t = pending_.front();
  const bool ch = !t.keyCode;
  switch (state_) {
    case State::AfterLoneEsc:
      // "[<" or "[M" in one piece: the rest of a report whose ESC came
      // alone. Anything else is keys; a '[' alone too.
      state_ = State::Ground;
      if (ch && t.value == '[' && pending_.size() >= 2 && !pending_[1].keyCode &&
          (pending_[1].value == '<' || pending_[1].value == 'M')) {
        const bool sgr = pending_[1].value == '<';
        pending_.pop_front();
        pending_.pop_front();
        beginSequence(sgr ? State::Csi : State::X10);
        if (sgr) params_ = "<";
        dropReport_ = true;
      }
      return false;

    case State::Ground:
      pending_.pop_front();
      if (ch && t.value == kEsc) {
        state_ = State::Esc;
        return false;
      }
      if (t.keyCode && t.value == codes_.mouse) {
        state_ = State::MouseKey;
        return false;
      }
      return keyEvent(t, ev);

    case State::Esc:
      if (ch && (t.value == '[' || t.value == 'O')) {
        pending_.pop_front();
        beginSequence(t.value == '[' ? State::Csi : State::Ss3);
        return false;
      }
      // Esc and then a key of its own.
      state_ = State::Ground;
      ev = InputEvent::Key("\x1b");
      return true;

    case State::MouseKey:
      // The library matched the start of a report; the rest follows as
      // characters: the SGR form's numbers, or the X10 form's three bytes.
      beginSequence(State::Csi);
      params_ = "<";
      if (ch && t.value == '<')
        pending_.pop_front();
      else if (!ch || t.value < '0' || t.value > '9')
        state_ = State::X10;
      return false;

    case State::Csi:
      if (!ch || t.value < 0x20 || t.value > 0x7E) {
        // A control character or a key cuts the sequence off: it is
        // dropped, and what cut it begins something of its own.
        endSequence();
        return false;
      }
      pending_.pop_front();
      if (isIntermediate(t.value) || isParameter(t.value)) {
        // Parameters come before intermediates.
        if (isParameter(t.value) && !intermediates_.empty()) malformed_ = true;
        std::string& into = isParameter(t.value) ? params_ : intermediates_;
        if (params_.size() + intermediates_.size() >= kLongestSequence)
          malformed_ = true;
        else
          into.push_back(static_cast<char>(t.value));
        return false;
      }
      if (isFinal(t.value)) {
        const char final = static_cast<char>(t.value);
        const bool bare = params_.empty() && intermediates_.empty() && !malformed_;
        if (bare && final == 'M') {
          beginSequence(State::X10);  // ESC [ M and three bytes
          return false;
        }
        if (bare && final == '[') {
          beginSequence(State::LinuxKey);  // ESC [ [ and a letter
          return false;
        }
        const bool got = sequenceEvent(final, ev);
        endSequence();
        return got;
      }
      return false;

    case State::Ss3:
      if (!ch || t.value < 0x20 || t.value > 0x7E) {
        endSequence();
        return false;
      }
      pending_.pop_front();
      endSequence();
      return ss3Event(t.value, ev);

    case State::LinuxKey:
      // The Linux console's F1 to F5: ESC [ [ A to E.
      if (!ch || t.value < 0x20 || t.value > 0x7E) {
        endSequence();
        return false;
      }
      pending_.pop_front();
      endSequence();
      if (t.value < 'A' || t.value > 'E') return false;
      ev = InputEvent::Extended(scan::kF1 + (t.value - 'A'));
      return true;

    case State::X10: {
      if (!ch || t.value < 32) {
        endSequence();  // a control character or a key: kept
        return false;
      }
      pending_.pop_front();
      x10_[x10Count_++] = t.value - 32;
      if (x10Count_ < 3) return false;
      const bool drop = dropReport_;
      endSequence();
      if (drop) return false;
      applyButton(x10_[0], false, (x10_[0] & 32) != 0);
      ev = InputEvent::Mouse(x10_[1], x10_[2], buttons_);
      return true;
    }
  }
  return false;
}

bool InputDecoder::next(InputEvent& ev) {
  for (;;) {
    if (pending_.empty()) {
      if (state_ != State::Esc) return false;
      // An Esc with nothing after it: the key.
      state_ = State::AfterLoneEsc;
      ev = InputEvent::Key("\x1b");
      return true;
    }
    if (step(ev)) return true;
  }
}

}  // namespace vx::rt
