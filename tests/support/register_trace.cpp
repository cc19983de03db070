/*
 * Turns sound-register writes into space-separated "index:bytes" tokens. Each overload picks how
 * many payload bytes to print: all of them for its pattern tag, one otherwise.
 */
#include "tests/support/register_trace.hpp"

#include <fmt/format.h>

namespace orv2::test {
namespace {

void append(std::string& out, unsigned index, std::span<const std::uint8_t> bytes) {
  if (!out.empty()) {
    out += ' ';
  }
  // The index prints in decimal and each byte as two hex digits, so index 14 with 0x0F gives
  // "14:0F".
  out += fmt::format("{}:", index);
  for (const std::uint8_t byte : bytes) {
    out += fmt::format("{:02X}", byte);
  }
}

}  // namespace

std::string trace(std::span<const audio::queues::RegWrite> writes) {
  std::string out;
  for (const audio::queues::RegWrite& write : writes) {
    // A register write carries a single value, so it is printed as a one-byte span.
    append(out, write.index, std::span<const std::uint8_t>(&write.value, 1));
  }
  return out;
}

std::string trace(std::span<const audio::queues::WaveWrite> writes) {
  std::string out;
  for (const audio::queues::WaveWrite& item : writes) {
    // A pattern prints its whole payload; any other tag prints only the first byte.
    const std::size_t count = item.tag == audio::queues::wave_tag::kPattern ? item.payload.size() : 1;
    append(out, item.tag, std::span<const std::uint8_t>(item.payload.data(), count));
  }
  return out;
}

std::string trace(std::span<const audio::queues::ApuWrite> writes) {
  std::string out;
  for (const audio::queues::ApuWrite& item : writes) {
    const std::size_t count = item.tag == audio::queues::apu_tag::kWavePattern ? item.payload.size() : 1;
    append(out, item.tag, std::span<const std::uint8_t>(item.payload.data(), count));
  }
  return out;
}

}  // namespace orv2::test
