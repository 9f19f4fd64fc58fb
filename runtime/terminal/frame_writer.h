// Sends each frame to the terminal in one write(), so that a slow link never
// shows one half drawn. The terminal library writes through a descriptor of
// its own onto the terminal, in pieces; while a frame is gathered, that
// descriptor names a memory file instead, and at the frame's end all of it
// goes to the terminal at once.
#pragma once

#include <string>

namespace vx::rt {

class FrameWriter {
 public:
  // libraryFd: the library's own descriptor onto the terminal at terminalFd.
  // Without a memory file (none can be made) every piece goes out as it
  // comes.
  FrameWriter(int libraryFd, int terminalFd);
  ~FrameWriter();
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Holds back what the library writes from here, and what add() gets;
  // frames may nest, the outermost one is sent.
  void begin();
  // Our own bytes, after what the library has written so far (it writes out
  // all it has at the end of each refresh): held back in a frame, else sent.
  void add(const std::string& bytes);
  // Ends a frame: the outermost sends all it holds in one write, and the
  // library writes to the terminal again.
  void end();

  // While it lives, a frame is gathered.
  class Frame {
   public:
    explicit Frame(FrameWriter& w) : w_(w) { w_.begin(); }
    ~Frame() { w_.end(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    FrameWriter& w_;
  };

 private:
  int libraryFd_, terminalFd_;
  int memoryFd_ = -1;
  int depth_ = 0;
  bool gathering_ = false;
  std::string held_;
};

}  // namespace vx::rt
