// "bundle.json", written by hand so that one bundle always gives the same bytes: compact, keys in
// the fields' order, byte lists as decimal numbers, each bank as "XX":"<lower-case hex digits>".

#include <array>
#include <string_view>

#include "core/text/format.hpp"
#include "vivid/bundle.hpp"

namespace orv2::vivid {
namespace {

class CompactWriter {
 public:
  explicit CompactWriter(std::size_t expected_size) { out_.reserve(expected_size); }

  void raw(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void raw(char c) { out_.push_back(static_cast<std::uint8_t>(c)); }

  // ,"key": before every member but the first.
  void key(std::string_view name) {
    if (!first_member_) raw(',');
    first_member_ = false;
    raw('"');
    raw(name);
    raw("\":");
  }

  void decimal(std::uint32_t value) {
    std::array<char, 10> digits{};
    std::size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) raw(digits[--n]);
  }

  void byte_list(std::span<const std::uint8_t> bytes) {
    raw('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0) raw(',');
      decimal(bytes[i]);
    }
    raw(']');
  }

  // Two lower-case hexadecimal digits per byte, in byte order.
  void hex_text(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    raw('"');
    const std::size_t start = out_.size();
    out_.resize(start + 2 * bytes.size());
    std::uint8_t* at = out_.data() + start;
    for (const std::uint8_t b : bytes) {
      *at++ = static_cast<std::uint8_t>(kDigits[b >> 4]);
      *at++ = static_cast<std::uint8_t>(kDigits[b & 0x0F]);
    }
    raw('"');
  }

  // Bank keys are the number as two upper-case hexadecimal digits: "05" ... "3A".
  void bank_key(std::uint8_t bank) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    raw('"');
    raw(kDigits[bank >> 4]);
    raw(kDigits[bank & 0x0F]);
    raw("\":");
  }

  Bytes take() { return std::move(out_); }

 private:
  Bytes out_;
  bool first_member_ = true;
};

// Room for every bank's digits and the small tables' numbers.
constexpr std::size_t kExpectedSize = PRESENTATION_BANKS.size() * (2 * kBankSize + 8) + 16 * 1024;

}  // namespace

VividResult<Bytes> Bundle::to_json(std::string_view supported_sha256) const {
  if (auto checked = check(supported_sha256); !checked) return std::unexpected(checked.error());

  CompactWriter w(kExpectedSize);
  w.raw('{');
  w.key("schema");
  w.decimal(schema);
  w.key("source_sha256");
  w.raw(text::quoted(source_sha256, text::Escapes::Json));
  w.key("level_config");
  w.byte_list(level_config);
  w.key("enemy_sets");
  w.byte_list(enemy_sets);
  w.key("tile_sets");
  w.byte_list(tile_sets);
  w.key("extra_pointers");
  w.byte_list(extra_pointers);
  w.key("arena_maps");
  w.byte_list(arena_maps);
  w.key("level_headers");
  w.byte_list(level_headers);
  w.key("banks");
  w.raw('{');
  bool first_bank = true;
  for (const auto& [bank, bytes] : banks) {
    if (!first_bank) w.raw(',');
    first_bank = false;
    w.bank_key(bank);
    w.hex_text(bytes);
  }
  w.raw('}');
  w.key("movement");
  w.byte_list(movement);
  w.key("spawn_streams");
  w.raw('[');
  for (std::size_t level = 0; level < spawn_streams.size(); ++level) {
    if (level > 0) w.raw(',');
    w.byte_list(spawn_streams[level]);
  }
  w.raw(']');
  w.raw('}');
  return w.take();
}

}  // namespace orv2::vivid
