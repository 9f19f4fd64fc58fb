/*
 * Loads a terminal description through terminfo, tests it for the capabilities the screen needs
 * and words the outcome as a phrase.
 */
#include "runtime/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace vx::rt {

namespace {

bool has(const char* capability) {
  const char* s = tigetstr(capability);
  // tigetstr() gives -1 for a name that is no string capability and null for one the type lacks.
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

}  // namespace

std::string terminalTypeProblem(const char* term) {
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    // 1: a printing terminal; otherwise one not found, or a generic
    // placeholder such as "unknown".
    return status == 1
               ? "it is a printing terminal, which cannot place the cursor or clear the screen"
               : "terminfo does not know it";
  }
  const bool place = has("cup");
  const bool clear = has("clear") || has("ed");
  // Both answers are taken before this, since tigetstr() reads the current description.
  del_curterm(cur_term);
  if (!place && !clear) return "it cannot place the cursor or clear the screen";
  if (!place) return "it cannot place the cursor";
  if (!clear) return "it cannot clear the screen";
  return {};
}

}  // namespace vx::rt
