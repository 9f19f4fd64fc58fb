// Writes 16-bit mono PCM samples to a WAV file as they come. The header is
// brought up to date after every append, so the file is whole even when the
// program never gets to close it (another program started in its place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/checked_file.h"

namespace vx::rt {

class WavWriter {
 public:
  // Creates the file with an empty data chunk; false when it cannot be made.
  bool open(const std::string& path, int sampleRate);
  bool isOpen() const { return out_.isOpen(); }
  // Appends samples; what would take the file past the format's 4 GiB limit
  // is left out. A write that fails ends the capture, with the file as far
  // as it got.
  void append(const int16_t* samples, size_t n);
  void close();

 private:
  void writeSizes();

  CheckedFile out_;
  uint32_t dataBytes_ = 0;
};

}  // namespace vx::rt
