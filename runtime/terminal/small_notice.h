// The notice a terminal too small for the 80x25 screen shows instead of it:
// what it asks for and how large the terminal is, and that F10 ends the
// program, wrapped at the terminal's width.
#pragma once

#include <string>
#include <vector>

namespace vx::rt {

// The notice's lines for a terminal of cols by rows, none longer than cols
// (all of them, even where the terminal has fewer rows).
std::vector<std::string> smallTerminalNotice(int cols, int rows);

// A text broken into lines of at most width characters at its blanks; a word
// longer than a line is cut.
std::vector<std::string> wrapWords(const std::string& text, int width);

}  // namespace vx::rt
