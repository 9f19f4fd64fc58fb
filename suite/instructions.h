// The instructions viewer that both programs run: it offers the document,
// asks whether to print it too, and shows it 22 lines a page, each line going
// to the printer right after it is shown when that was asked for.
#pragma once

#include <string>

#include "console/standard.h"
#include "runtime/console.h"

namespace vx {

class InstructionsViewer {
 public:
  InstructionsViewer(rt::Console& console, Standard& standard)
      : rt_(console), standard_(standard) {}

  // The offer, the printer question and the paged document. Prints in the
  // colours in force. A document that cannot be opened is reported on the
  // prompt row with the pause prompt, and the program goes on without it.
  void show(const std::string& documentName);

  // The key that answered the last yes-or-no question.
  std::string A;
  // The document line just read.
  std::string LINEBUFFER;

 private:
  // Asks at row 22, column 2 and waits for Y, y, N or n; other keys are
  // ignored.
  std::string askYesNo(const std::string& question);
  static bool isYes(const std::string& answer) { return answer == "Y" || answer == "y"; }
  void showDocument(const std::string& documentName, bool print);
  void echoToPrinter(const std::string& line);
  // Says once that the printer failed, on row 24 beside the pause prompt.
  void tellPrinterFailed();

  rt::Console& rt_;
  Standard& standard_;
  bool printerFailed_ = false;
  bool printerFailureTold_ = false;
};

}  // namespace vx
