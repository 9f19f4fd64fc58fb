// What the line reading accepts while a number is typed.
#pragma once

#include <string>

namespace vx::rt {

enum class LineKind { Text = 0, Int16 = 1, Real = 2 };

// Whether a partly typed entry could still be, or already is, a valid number
// of the kind: an optional sign, digits, and for reals one point; the value
// must stay within the type's range. Texts accept anything.
bool acceptableEntry(const std::string& entry, LineKind kind);

}  // namespace vx::rt
