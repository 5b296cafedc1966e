/*
 * Works out a sound's length from its raw bytes without decoding samples. The first four bytes
 * choose the Ogg or the WAV reader, and both read their numbers through LittleEndian. Each checks
 * the size before it reads a field, and gives nullopt when a needed value is absent or zero.
 */
#include "engine/audio/clip_header.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Starts at the highest byte and shifts down: 44 AC 00 00 gives 0xAC44, 44100. The caller must
// make sure that at + size is within the bytes.
std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<double> OggLength(const std::string& bytes) {
  // First page: 27 header bytes, the segment table, then the identification packet:
  // 0x01 "vorbis", version (4), channels (1), sample rate (4).
  if (bytes.size() < 28) return std::nullopt;
  // Byte 26 is the number of segment table entries, one byte each; with one entry the packet
  // starts at 28.
  const std::size_t packet = 27 + static_cast<unsigned char>(bytes[26]);
  if (bytes.size() < packet + 16 || bytes.compare(packet, 7, "\x01vorbis") != 0) return std::nullopt;
  const std::uint64_t rate = LittleEndian(bytes, packet + 12, 4);
  if (rate == 0) return std::nullopt;
  // The last page's granule position counts every sample of the stream.
  const std::size_t last = bytes.rfind("OggS");
  if (last == std::string::npos || last + 14 > bytes.size()) return std::nullopt;
  const std::uint64_t samples = LittleEndian(bytes, last + 6, 8);
  // All bits set marks a page on which no packet ends, so it is no sample count.
  if (samples == 0 || samples == ~std::uint64_t{0}) return std::nullopt;
  // For example, 132300 samples at 44100 Hz give 3 s.
  return static_cast<double>(samples) / static_cast<double>(rate);
}

std::optional<double> WavLength(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  std::uint64_t byteRate = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint64_t size = LittleEndian(bytes, at + 4, 4);
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
      if (LittleEndian(bytes, at + 8, 2) != 1) return std::nullopt;  // PCM only
      byteRate = LittleEndian(bytes, at + 16, 4);
    } else if (id == "data") {
      // Without a byte rate from an earlier "fmt " chunk the data size cannot become a time.
      if (byteRate == 0 || size == 0) return std::nullopt;
      // Counts only bytes really there, for a file cut short or a header that claims too much.
      const std::uint64_t present = std::min<std::uint64_t>(size, bytes.size() - (at + 8));
      return static_cast<double>(present) / static_cast<double>(byteRate);
    }
    // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> ClipLengthFromHeaders(const std::string& bytes) {
  if (bytes.compare(0, 4, "OggS") == 0) return OggLength(bytes);
  if (bytes.compare(0, 4, "RIFF") == 0) return WavLength(bytes);
  return std::nullopt;
}

}  // namespace engine
