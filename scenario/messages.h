// The message files and the clearing of the temporary files. Each player has
// a message file, prefix + player number + ".TMP", to which the game appends
// one line per message; the prefix is the value of the environment variable
// TMP, put in front of the name with no separator. The clearing removes the
// message files and the guard file prefix + "KWZ.TMP", and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/console.h"

namespace vx {

// Whether a file name (without folder) is one of the message files that
// ADDMSG2 can name under a name prefix: the prefix, the decimal text of a
// 16-bit integer (no blanks, no leading zeros, a minus sign for a negative
// number) and ".TMP".
bool isMessageFileName(const std::string& fileName, const std::string& namePrefix);

class MessageFiles {
 public:
  explicit MessageFiles(rt::Console& console) : rt_(console) {}

  // Appends MSG as one line to the message file of player PLAYERNUM.
  void ADDMSG2(const int16_t& PLAYERNUM, const std::string& MSG);
  // Writes the guard file, then removes it and every message file.
  void clearTemporaryFiles();

 private:
  rt::Console& rt_;
};

}  // namespace vx
