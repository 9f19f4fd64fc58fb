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
  // The next complete event. A mouse report cut short stays until more
  // comes, or until flushIncomplete() gives its characters up as keys.
  bool next(InputEvent& ev);
  // Whether a started escape sequence waits for the rest.
  bool incomplete() const { return !pending_.empty(); }
  void flushIncomplete() { flush_ = true; }
  int buttons() const { return buttons_; }

 private:
  enum class Parse { Done, NeedMore, NotMouse };
  Parse parseSgr(size_t from, size_t& end, InputEvent& ev);
  Parse parseX10(size_t from, size_t& end, InputEvent& ev);
  bool keyEvent(const Token& t, InputEvent& ev) const;
  bool isChar(size_t i, int c) const {
    return i < pending_.size() && !pending_[i].keyCode && pending_[i].value == c;
  }
  void applyButton(int code, bool release, bool motion);

  KeyCodes codes_;
  std::deque<Token> pending_;
  int buttons_ = 0;  // bit 0 left, bit 1 right
  bool flush_ = false;
};

}  // namespace vx::rt
