// Turns what the terminal library reads - characters and its key codes - into
// the runtime's input events: one character (code page 437), character 0 and
// a scan code for the extended keys, and mouse reports (SGR and the older
// X10 form) as pointer cell and buttons. Pure logic, so it can be tested
// without a terminal.
#pragma once

#include <deque>

#include "runtime/backend.h"

namespace vx::rt {

class InputDecoder {
 public:
  // One thing read: a character (Unicode) or one of the library's key codes.
  struct Token {
    bool keyCode = false;
    int value = 0;
  };
  // The key code values the decoder needs to know, as the library numbers them.
  struct KeyCodes {
    int up, down, left, right, home, end, insert, del, pageUp, pageDown;
    int f1;  // F1-F12 are f1 + 0..11
    int backspace, enter, mouse;
  };

  explicit InputDecoder(const KeyCodes& codes) : codes_(codes) {}

  void feed(Token t) { pending_.push_back(t); }
  // The next complete event. A mouse report is never taken for keys: one
  // cut short waits for the rest however long it takes, and one that turns
  // out malformed is dropped. An Esc followed by nothing else is the Esc key
  // (the library has waited its escape delay for more by then).
  bool next(InputEvent& ev);
  // Whether tokens wait that next() has not taken: the start of a report, or
  // events not asked for yet.
  bool incomplete() const { return !pending_.empty(); }
  // Whether as many tokens wait as are worth reading ahead: reading more
  // can wait until these are taken, so a flood of input is not all held.
  bool readAheadFull() const { return pending_.size() >= kReadAhead; }
  int buttons() const { return buttons_; }

  static constexpr size_t kReadAhead = 256;

 private:
  // Done: a report taken; NeedMore: the start of one; Broken: malformed
  // (dropped); NotMouse: not a report, the tokens are keys.
  enum class Parse { Done, NeedMore, Broken, NotMouse };
  Parse parseReport(size_t& end, InputEvent& ev);
  Parse parseSgr(size_t from, size_t& end, InputEvent& ev);
  Parse parseX10(size_t from, size_t& end, InputEvent& ev);
  Parse brokenSgr(size_t at, size_t& end);
  void skipBrokenSequence();
  bool keyEvent(const Token& t, InputEvent& ev) const;
  bool isChar(size_t i, int c) const {
    return i < pending_.size() && !pending_[i].keyCode && pending_[i].value == c;
  }
  void applyButton(int code, bool release, bool motion);

  KeyCodes codes_;
  std::deque<Token> pending_;
  int buttons_ = 0;  // bit 0 left, bit 1 right
  // The rest of a malformed report is still coming: its parameter bytes are
  // dropped up to and with its final byte.
  bool skipping_ = false;
};

}  // namespace vx::rt
