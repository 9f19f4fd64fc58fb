// The printer of a real run: the CUPS lp command, or, when VX_PRINTER_FILE
// names a file, that file, which then gets the printed lines appended.
#include <cstdlib>

#include "runtime/printer/file_printer.h"
#include "runtime/printer/lp_printer.h"
#include "runtime/system/edges.h"

namespace vx::rt {

std::unique_ptr<Printer> makeSystemPrinter() {
  const char* file = std::getenv("VX_PRINTER_FILE");
  if (file && *file) return std::make_unique<FilePrinter>(file);
  return std::make_unique<LpPrinter>();
}

}  // namespace vx::rt
