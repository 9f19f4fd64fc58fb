// The guard of the terminal, one for the process: whatever ends or stops the
// program, the terminal is left as the user's shell had it. Signal handlers
// may only send bytes prepared beforehand and set the terminal's modes, so
// everything they need is noted here while the program runs:
// - a signal whose default is to end the program (a crash among them) sends
//   the bytes that leave the program's modes, sets the shell's modes, removes
//   an aside file being written under its name, and then takes its course,
//   so that the program's status tells the signal;
// - Ctrl-Z does the same, stops the program, and when it continues sets the
//   program's modes again and sends the bytes that re-enter them;
// - a change of the terminal's size only ends a wait in poll(), the size is
//   then asked of the terminal itself.
// Between leaveToShell() and backInProgram() the shell has the terminal, and
// the handlers leave it alone.
#pragma once

#include <string>
#include <vector>

namespace vx::rt {

// Before the terminal library starts (it leaves a signal alone that has a
// handler already): notes the shell's modes of the terminal on standard
// input and installs the handlers. A signal that is ignored, or has a
// handler of its own, keeps it.
void prepareTerminalGuard();

// The program's modes are set now, as the terminal on standard input has
// them; `leave` leaves them (the alternate screen and keypad mode left, the
// mouse reporting off, the cursor as the shell had it) and `enter` takes them
// up again after a stop. From here on the program is in its modes.
// Each given as its pieces, in order; a piece for which no room is left
// goes without.
void enterProgramModes(const std::vector<std::string>& leave,
                       const std::vector<std::string>& enter);

// The shell has the terminal: its modes are set again (the caller has sent
// the bytes that leave ours).
void leaveToShell();
// Back in the program's modes, which the terminal library has set again.
void backInProgram();

// Whether the program was stopped and continued since this was last asked:
// the shell has had the screen meanwhile, so it is drawn anew in full.
bool takeContinued();

// The terminal has gone away: that is a hang-up, whether or not one was
// signalled, and where hang-ups are ignored or blocked the program still
// ends, with the status a hang-up gives. Nothing is sent to the terminal any
// more.
[[noreturn]] void endOnLoss();

}  // namespace vx::rt
