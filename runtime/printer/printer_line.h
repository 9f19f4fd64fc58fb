// A line as the printers send it: the code page 437 text in UTF-8, which is
// what the print system and text files on this platform expect, and a line
// end. Codes below 128 pass as they are, so a tab or a form feed keeps its
// meaning for the printer.
#pragma once

#include <string>

namespace vx::rt {

std::string printerLine(const std::string& cp437Text);

}  // namespace vx::rt
