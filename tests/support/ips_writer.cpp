#include "tests/support/ips_writer.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "tests/support/cartridge_builder.hpp"
#include "tests/support/vivid_image.hpp"

namespace orv2::test {
namespace {

constexpr std::size_t kMaxRecord = 0xFFFF;
// A record at this offset would read as the patch's end: "EOF".
constexpr std::size_t kEofOffset = 0x454F46;
// Equal bytes between two changes are carried along when shorter than a record's 5-byte head.
constexpr std::size_t kJoinGap = 5;
// Runs of one byte at least this long become run-length records.
constexpr std::size_t kMinRun = 9;

void put_number(std::vector<std::uint8_t>& patch, std::size_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) patch.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class PatchWriter {
 public:
  PatchWriter() { patch_ = {'P', 'A', 'T', 'C', 'H'}; }

  // Writes target[start, end) as records.
  void write(std::span<const std::uint8_t> target, std::size_t start, std::size_t end) {
    while (start < end) {
      const std::size_t run = run_length(target, start, std::min(end, start + kMaxRecord));
      if (run >= kMinRun) {
        put_number(patch_, start, 3);
        put_number(patch_, 0, 2);
        put_number(patch_, run, 2);
        patch_.push_back(target[start]);
        start += run;
        continue;
      }
      // Data up to the next long run, the stretch's end or the record limit.
      std::size_t stop = start + 1;
      while (stop < end && stop - start < kMaxRecord &&
             run_length(target, stop, std::min(end, stop + kMinRun)) < kMinRun) {
        ++stop;
      }
      put_number(patch_, start, 3);
      put_number(patch_, stop - start, 2);
      patch_.insert(patch_.end(), target.begin() + static_cast<std::ptrdiff_t>(start),
                    target.begin() + static_cast<std::ptrdiff_t>(stop));
      start = stop;
    }
  }

  std::vector<std::uint8_t> finish(std::size_t original_size, std::size_t target_size) {
    patch_.insert(patch_.end(), {'E', 'O', 'F'});
    if (target_size < original_size) put_number(patch_, target_size, 3);
    return std::move(patch_);
  }

 private:
  static std::size_t run_length(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t end) {
    std::size_t n = 1;
    while (at + n < end && bytes[at + n] == bytes[at]) ++n;
    return n;
  }

  std::vector<std::uint8_t> patch_;
};

}  // namespace

std::vector<std::uint8_t> ips_patch(std::span<const std::uint8_t> original,
                                    std::span<const std::uint8_t> target) {
  assert(target.size() <= kEofOffset);
  // Past the original's end the patched image grows with zeros up to the last record's end.
  const auto differs = [&](std::size_t i) {
    return i < original.size() ? original[i] != target[i] : target[i] != 0;
  };
  PatchWriter writer;
  std::size_t i = 0;
  std::size_t covered = std::min(original.size(), target.size());
  while (i < target.size()) {
    if (!differs(i)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    for (std::size_t gap = 0; end + gap < target.size() && gap <= kJoinGap;) {
      if (differs(end + gap)) {
        end += gap + 1;
        gap = 0;
      } else {
        ++gap;
      }
    }
    writer.write(target, i, end);
    covered = std::max(covered, end);
    i = end;
  }
  // A target longer than everything written still needs its last byte.
  if (covered < target.size()) writer.write(target, target.size() - 1, target.size());
  return writer.finish(original.size(), target.size());
}

std::vector<std::uint8_t> vivid_image_patch() {
  const auto cartridge = CartridgeBuilder().build();
  return ips_patch(cartridge.image, vivid_image().bytes);
}

}  // namespace orv2::test
