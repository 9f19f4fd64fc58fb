#include "suite/instructions.h"

namespace vx {

namespace {
constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 2;
constexpr int kPromptWidth = 60;  // the blanks that erase a question
constexpr int kPageEndRow = 23;   // the cursor here: a full page is shown
// The printer notice stands on the row above the pause prompt, which
// a page never reaches when it pauses.
constexpr int kNoticeRow = 24;
constexpr int kNoticeColumn = 13;
constexpr int kDocumentFile = 1;
const char kPrinterNotice[] = "The printer is not available; the document is not printed.";
}  // namespace

std::string InstructionsViewer::askYesNo(const std::string& question) {
  rt_.locate(kPromptRow, kPromptColumn);
  rt_.printLine(question);
  for (;;) {
    std::string key = rt_.pollKey();
    if (key == "Y" || key == "y" || key == "N" || key == "n") return key;
  }
}

void InstructionsViewer::show(const std::string& documentName) {
  printerFailed_ = false;
  printerFailureTold_ = false;
  A = askYesNo("Do you want Instructions (y or n)?");
  rt_.locate(kPromptRow, kPromptColumn);
  rt_.print(std::string(kPromptWidth, ' '));
  if (!isYes(A)) return;
  A = askYesNo("Send output to printer (y or n)?");
  showDocument(documentName, isYes(A));
}

void InstructionsViewer::showDocument(const std::string& documentName, bool print) {
  try {
    rt_.openFile(documentName, kDocumentFile, rt::FileMode::Input);
  } catch (const rt::RuntimeError& e) {
    // Without its document the program goes on: the reason on the prompt
    // row until a key, then the prompt row is blank again.
    std::string message = "Cannot open " + documentName + " (" + e.what() + ").";
    rt_.locate(kPromptRow, kPromptColumn);
    rt_.print(message.substr(0, kPromptWidth));
    standard_.PAUSE();
    rt_.locate(kPromptRow, kPromptColumn);
    rt_.print(std::string(kPromptWidth, ' '));
    return;
  }

  rt_.clearScreen();
  while (!rt_.endOfFile(kDocumentFile)) {
    if (rt_.cursorRow() == kPageEndRow) {
      if (printerFailed_) tellPrinterFailed();
      standard_.PAUSE();
      rt_.clearScreen();
    }
    LINEBUFFER = rt_.readTextLine(kDocumentFile);
    rt_.printLine(LINEBUFFER);
    if (print) echoToPrinter(LINEBUFFER);
  }
  rt_.closeFile(kDocumentFile);

  if (print && !rt_.finishPrinting()) printerFailed_ = true;
  if (printerFailed_ && !printerFailureTold_) {
    // No page pause is left to show the notice beside: it gets a pause of
    // its own, so that the user sees it before the program goes on.
    tellPrinterFailed();
    standard_.PAUSE();
  }
}

void InstructionsViewer::echoToPrinter(const std::string& line) {
  // After a failure the rest of the document is not sent: the job is lost.
  if (printerFailed_) return;
  if (!rt_.printToPrinter(line)) printerFailed_ = true;
}

void InstructionsViewer::tellPrinterFailed() {
  if (printerFailureTold_) return;
  printerFailureTold_ = true;
  if (rt_.cursorRow() <= kNoticeRow) {
    rt_.locate(kNoticeRow, kNoticeColumn);
    rt_.print(kPrinterNotice);
  } else {
    // The document has filled the screen and scrolls: the notice becomes its
    // next line, which leaves the bottom row free for the pause prompt.
    rt_.locate(rt::kRows, kNoticeColumn);
    rt_.printLine(kPrinterNotice);
  }
}

}  // namespace vx
