// Turns what the terminal library reads - characters and its key codes - into
// the runtime's input events: one character (code page 437), character 0 and
// a scan code for the extended keys, and mouse reports (SGR and the older
// X10 form) as pointer cell and buttons. Pure logic, so it can be tested
// without a terminal.
//
// The library turns the key sequences its terminal description lists into
// key codes; whatever else the terminal sends arrives as characters. Of
// those, the decoder knows the standard sequences of the xterm and VT220
// family for the keys the programs use - F1 to F12, the arrows, Home, End,
// Insert, Delete, Page Up and Page Down, as CSI n ~, CSI letter and SS3
// letter, with or without a modifier parameter - and the keypad's
// application mode and the Linux console's F1 to F5 besides, so these keys
// work whatever the terminal type says. Every other control sequence is
// taken whole and dropped: it is never the Esc key and never typed
// characters.
//
// The mouse reports are decoded here too rather than by the library: its
// mouse mode has no reporting of every motion under xterm-256color and none
// at all under tmux-256color, and the programs follow the pointer's motion
// with no button held.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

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
  // The next complete event. A sequence or mouse report cut short waits for
  // the rest however long it takes. An Esc with nothing after it is the Esc
  // key (the library has waited its escape delay for more by then); when a
  // mouse report's "[<" or "[M" follows such an Esc in one piece, the rest of
  // the report is dropped.
  bool next(InputEvent& ev);
  // Whether tokens wait that next() has not taken, or a sequence has begun
  // whose rest has not come.
  bool incomplete() const {
    return !pending_.empty() || (state_ != State::Ground && state_ != State::AfterLoneEsc);
  }
  // Whether as many tokens wait as are worth reading ahead: reading more
  // can wait until these are taken, so a flood of input is not all held.
  bool readAheadFull() const { return pending_.size() >= kReadAhead; }
  int buttons() const { return buttons_; }

  static constexpr size_t kReadAhead = 256;

 private:
  enum class State {
    Ground,        // between events
    Esc,           // after ESC
    Csi,           // after ESC [ (or the library's mouse key): parameters so far
    Ss3,           // after ESC O
    LinuxKey,      // after ESC [ [
    X10,           // a report's three bytes after CSI M
    MouseKey,      // after the library's mouse key
    AfterLoneEsc,  // the Esc key was taken alone; a report's rest may follow
  };

  // One step on the token at the front; true with an event in ev.
  bool step(InputEvent& ev);
  bool keyEvent(const Token& t, InputEvent& ev) const;
  bool sequenceEvent(char final, InputEvent& ev);
  bool ss3Event(int final, InputEvent& ev) const;
  bool sgrReport(char final, InputEvent& ev);
  void applyButton(int code, bool release, bool motion);
  void beginSequence(State s);
  void endSequence();

  KeyCodes codes_;
  std::deque<Token> pending_;
  State state_ = State::Ground;
  // The sequence so far: its parameter and intermediate bytes (up to a
  // bound: a longer one is no sequence we know, nor one whose parameters
  // follow its intermediates), and the X10 report's bytes.
  std::string params_;
  std::string intermediates_;
  bool malformed_ = false;
  int x10_[3] = {0, 0, 0};
  int x10Count_ = 0;
  // The report under way is the rest of one whose ESC came alone: dropped.
  bool dropReport_ = false;
  int buttons_ = 0;  // bit 0 left, bit 1 right
};

}  // namespace vx::rt
