#include "runtime/audio/wav_writer.h"

#include "runtime/bytes.h"

namespace vx::rt {

namespace {
constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void put(std::ofstream& out, const ByteWriter& w) {
  out.write(reinterpret_cast<const char*>(w.bytes().data()),
            static_cast<std::streamsize>(w.bytes().size()));
}
}  // namespace

bool WavWriter::open(const std::string& path, int sampleRate) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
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
  put(out_, w);
  out_.flush();
  return static_cast<bool>(out_);
}

void WavWriter::append(const int16_t* samples, size_t n) {
  if (!out_.is_open()) return;
  size_t room = (kMaxDataBytes - dataBytes_) / 2;
  if (n > room) n = room;
  if (n == 0) return;
  ByteWriter w;
  w.bytes().reserve(n * 2);
  for (size_t i = 0; i < n; ++i) w.i16(samples[i]);
  put(out_, w);
  dataBytes_ += static_cast<uint32_t>(n * 2);
  writeSizes();
}

void WavWriter::writeSizes() {
  auto field = [this](std::streamoff at, uint32_t v) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(v));
    out_.seekp(at);
    put(out_, w);
  };
  field(4, kHeaderBytes - 8 + dataBytes_);
  field(40, dataBytes_);
  out_.seekp(0, std::ios::end);
  out_.flush();
}

void WavWriter::close() {
  if (out_.is_open()) out_.close();
}

}  // namespace vx::rt
