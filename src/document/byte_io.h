#pragma once
// Private to the document module: little-endian writing and checked reading of the
// primitive encodings of the stored files. Values are put together byte by byte, so
// nothing depends on the host's byte order or on structure layout.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::file_io {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  void int16(int16_t v) { unsigned16(static_cast<uint16_t>(v)); }
  void unsigned32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void float64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
  }
  void bytes(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void bytes(std::span<const uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }

 private:
  void unsigned16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  std::vector<uint8_t>& out_;
};

/// Reads from a byte buffer. Every read checks the bytes left; a read that comes up
/// short takes nothing, leaves its target alone and returns false. With `reversed`
/// set (a file written on a big-endian machine) every int16, uint32 and double is
/// byte-reversed after reading.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  bool reversed = false;

  std::size_t position() const { return position_; }
  std::size_t left() const { return data_.size() - position_; }
  bool atEnd() const { return position_ >= data_.size(); }
  /// Steps back `count` bytes (at most to the start).
  void stepBack(std::size_t count) { position_ = count > position_ ? 0 : position_ - count; }

  [[nodiscard]] bool int16(int16_t& v) {
    uint64_t raw = 0;
    if (!take(2, raw)) return false;
    v = static_cast<int16_t>(static_cast<uint16_t>(raw));
    return true;
  }
  [[nodiscard]] bool unsigned32(uint32_t& v) {
    uint64_t raw = 0;
    if (!take(4, raw)) return false;
    v = static_cast<uint32_t>(raw);
    return true;
  }
  [[nodiscard]] bool float64(double& v) {
    uint64_t raw = 0;
    if (!take(8, raw)) return false;
    v = std::bit_cast<double>(raw);
    return true;
  }
  [[nodiscard]] bool bytes(std::size_t count, std::string& out) {
    if (count > left()) return false;
    // A new string rather than assign(): GCC 12 misreads assign() into a string
    // that might alias the buffer and warns at every call.
    out = std::string(reinterpret_cast<const char*>(data_.data() + position_), count);
    position_ += count;
    return true;
  }
  [[nodiscard]] bool bytes(std::size_t count, std::vector<uint8_t>& out) {
    if (count > left()) return false;
    out.insert(out.end(), data_.begin() + static_cast<std::ptrdiff_t>(position_),
               data_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
    position_ += count;
    return true;
  }
  [[nodiscard]] bool skip(std::size_t count) {
    if (count > left()) return false;
    position_ += count;
    return true;
  }

 private:
  [[nodiscard]] bool take(int size, uint64_t& raw) {
    if (static_cast<std::size_t>(size) > left()) return false;
    raw = 0;
    for (int i = 0; i < size; ++i) {
      const int shift = reversed ? 8 * (size - 1 - i) : 8 * i;
      raw |= static_cast<uint64_t>(data_[position_ + static_cast<std::size_t>(i)]) << shift;
    }
    position_ += static_cast<std::size_t>(size);
    return true;
  }

  std::span<const uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace vrx::file_io
