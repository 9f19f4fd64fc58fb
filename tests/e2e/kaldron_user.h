// KALDRON used as a user would in a real terminal, for the tests of its
// instructions: the questions and the pause, the document read page by page,
// and a run whose printer is not there.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace vx::e2e {

// Both questions stand on row 22 from column 2; a star of the title may
// stand beside them, so the waits look for them anywhere in the row.
inline const std::string kOffer = "Do you want Instructions (y or n)?";
inline const std::string kPrinterQuestion = "Send output to printer (y or n)?";
inline const std::string kPause = "Press any key or click left mouse button to continue.";
constexpr double kTitle = 30;  // about twelve seconds, on a loaded machine more

// The document the suite ships, from the source tree.
std::string shippedDocument();

// The lines of a text, each ended by end.
std::vector<std::string> linesOf(const std::string& text, const std::string& end);

// Answers yes to the instructions and to the printer question and reads the
// document page by page to its last (a page is shown when rows 1 to 22 hold
// its lines; atPause runs at each page's pause).
void readAndPrint(TmuxSession& s, const std::vector<std::string>& lines,
                  const std::function<void(size_t page)>& atPause);

// Reads a document of 50 numbered lines with the printer asked for but not
// there, and says at which of the pauses (the two page pauses, and one
// after the document) the printer notice stood on row 24.
std::vector<int> noticesWithoutAPrinter(const std::map<std::string, std::string>& env);

}  // namespace vx::e2e
