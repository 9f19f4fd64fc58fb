/*
 * Builds the line byte by byte; codes from 128 up take several UTF-8 bytes, so the result can
 * outgrow the reserve.
 */
#include "runtime/printer/printer_line.h"

#include "runtime/cp437.h"

namespace vx::rt {

std::string printerLine(const std::string& cp437Text) {
  std::string out;
  out.reserve(cp437Text.size() + 1);
  for (unsigned char c : cp437Text) {
    if (c < 128)
      out.push_back(static_cast<char>(c));
    else
      out += utf8Of(cp437ToUnicode(c));
  }
  out.push_back('\n');
  return out;
}

}  // namespace vx::rt
