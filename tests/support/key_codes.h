// Key codes as a terminal library might number them, for feeding the input
// decoder the library's keys (the mouse key among them) in tests and fuzzers.
#pragma once

#include "runtime/terminal/input_decoder.h"

namespace vx::testing {

inline const rt::InputDecoder::KeyCodes kLibraryKeyCodes{.up = 259,
                                                         .down = 258,
                                                         .left = 260,
                                                         .right = 261,
                                                         .home = 262,
                                                         .end = 360,
                                                         .insert = 331,
                                                         .del = 330,
                                                         .pageUp = 339,
                                                         .pageDown = 338,
                                                         .f1 = 265,
                                                         .backspace = 263,
                                                         .enter = 343,
                                                         .mouse = 409};

}  // namespace vx::testing
