/*
 * Applies an IPS patch to a copy of an image. PatchReader walks the patch bytes, and apply_ips
 * checks each read's length before making it. After the "PATCH" header, records are applied in
 * order until the "EOF" marker. The output grows with zeros wherever a record reaches past its
 * end, and a 3-byte length after the marker cuts or extends the result. Every size is bounded by
 * kVividRomSize.
 */
#include "vivid/ips.hpp"

#include <algorithm>
#include <string_view>

#include "vivid/supported_image.hpp"

namespace orv2::vivid {
namespace {

std::unexpected<VividError> refuse(std::string_view message) {
  return std::unexpected(VividError::invalid_patch(message));
}

// The patch's bytes with a read position.
class PatchReader {
 public:
  explicit PatchReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The read position never passes the end, because each read is preceded by a length check in
  // apply_ips.
  std::size_t remaining() const { return bytes_.size() - at_; }
  bool next_is(std::string_view text) const {
    return remaining() >= text.size() &&
           std::equal(text.begin(), text.end(), bytes_.begin() + at_,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
  }
  // A big-endian number of `count` bytes; the caller has made sure they are there.
  std::uint32_t number(std::size_t count) {
    std::uint32_t value = 0;
    // Bytes 01 02 03 read as 0x010203.
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes_[at_++];
    return value;
  }
  std::span<const std::uint8_t> take(std::size_t count) {
    const auto piece = bytes_.subspan(at_, count);
    at_ += count;
    return piece;
  }
  void skip(std::size_t count) { at_ += count; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

VividResult<std::vector<std::uint8_t>> apply_ips(std::span<const std::uint8_t> original,
                                                 std::span<const std::uint8_t> patch) {
  // The original's size is refused before the patch is examined.
  if (original.size() > kVividRomSize) return refuse("the original ROM is too large");
  if (patch.size() < 5) return refuse("the patch is incomplete");
  PatchReader reader(patch);
  if (!reader.next_is("PATCH")) return refuse("expected an IPS file starting with PATCH");
  reader.skip(5);

  std::vector<std::uint8_t> output(original.begin(), original.end());
  for (;;) {
    // Each record, and the end marker, needs at least 3 bytes.
    if (reader.remaining() < 3) return refuse("the patch is incomplete");
    // A record offset whose three bytes spell "EOF" is read as the end marker.
    if (reader.next_is("EOF")) {
      if (reader.remaining() == 3) return output;
      // Only exactly the marker (3 bytes) or the marker plus a length (6 bytes) may remain.
      if (reader.remaining() != 6) return refuse("unexpected data after EOF");
      reader.skip(3);
      const std::uint32_t length = reader.number(3);
      if (length > kVividRomSize) return refuse("the output exceeds the supported Vivid ROM size");
      // The output is cut or zero-extended to the stated length.
      output.resize(length);
      return output;
    }
    const std::uint32_t offset = reader.number(3);
    if (reader.remaining() < 2) return refuse("the patch is incomplete");
    const std::uint32_t size = reader.number(2);
    std::uint32_t length = size;
    std::uint8_t fill = 0;
    if (size == 0) {
      if (reader.remaining() < 2) return refuse("the patch is incomplete");
      length = reader.number(2);
      if (length == 0) return refuse("an RLE record has zero length");
      if (reader.remaining() < 1) return refuse("the patch is incomplete");
      fill = static_cast<std::uint8_t>(reader.number(1));
    }
    // The end is summed in size_t, so it cannot wrap: offset 0x0FFFFF plus size 2 gives 0x100001,
    // which exceeds the limit.
    const std::size_t end = std::size_t{offset} + length;
    if (end > kVividRomSize) return refuse("a record exceeds the supported Vivid ROM size");
    if (output.size() < end) output.resize(end);
    if (size == 0) {
      std::fill_n(output.begin() + offset, length, fill);
    } else {
      // This check comes after the resize, but a refusal discards the output anyway.
      if (reader.remaining() < size) return refuse("the patch is incomplete");
      const auto data = reader.take(size);
      std::copy(data.begin(), data.end(), output.begin() + offset);
    }
  }
}

}  // namespace orv2::vivid
