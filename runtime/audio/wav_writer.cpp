#include "runtime/audio/wav_writer.h"

#include <fcntl.h>

#include "runtime/bytes.h"

namespace vx::rt {

namespace {
constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;
}  // namespace

bool WavWriter::open(const std::string& path, int sampleRate) {
  dataBytes_ = 0;
  const uint16_t channels = 1, bitsPerSample = 16;
  const uint16_t blockAlign = channels * bitsPerSample / 8;
  ByteWriter w;
  w.raw("RIFF");
  w.i32(static_cast<int32_t>(kHeaderBytes - 8));  // the size of what follows
  w.raw("WAVE");
  w.raw("fmt ");
  w.i32(16);  // the size of the format chunk
  w.i16(1);   // PCM
  w.i16(static_cast<int16_t>(channels));
  w.i32(sampleRate);
  w.i32(sampleRate * blockAlign);  // bytes a second
  w.i16(static_cast<int16_t>(blockAlign));
  w.i16(static_cast<int16_t>(bitsPerSample));
  w.raw("data");
  w.i32(0);  // the size of the samples
  try {
    out_ = CheckedFile::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY);
    out_.write(w.bytes());
    out_.flush();
  } catch (const RuntimeError&) {
    out_.closeQuietly();
    return false;
  }
  return true;
}

void WavWriter::append(const int16_t* samples, size_t n) {
  if (!out_.isOpen()) return;
  size_t room = (kMaxDataBytes - dataBytes_) / 2;
  if (n > room) n = room;
  if (n == 0) return;
  ByteWriter w;
  w.bytes().reserve(n * 2);
  for (size_t i = 0; i < n; ++i) w.i16(samples[i]);
  try {
    out_.write(w.bytes());
    dataBytes_ += static_cast<uint32_t>(n * 2);
    writeSizes();
  } catch (const RuntimeError&) {
    out_.closeQuietly();
  }
}

void WavWriter::writeSizes() {
  auto field = [this](uint64_t at, uint32_t v) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(v));
    out_.writeAt(at, w.bytes().data(), w.bytes().size());
  };
  // Each field goes to the file at once (after the samples before it).
  field(4, kHeaderBytes - 8 + dataBytes_);
  field(40, dataBytes_);
}

void WavWriter::close() {
  out_.closeQuietly();
}

}  // namespace vx::rt
