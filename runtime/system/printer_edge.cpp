// The printer of a real run.
#include "runtime/system/edges.h"

namespace vx::rt {

namespace {
// Takes no lines: a stand-in until the printer is wired.
class NoPrinter : public Printer {
 public:
  bool printLine(const std::string&) override { return false; }
  void finish() override {}
};
}  // namespace

std::unique_ptr<Printer> makeSystemPrinter() {
  return std::make_unique<NoPrinter>();
}

}  // namespace vx::rt
