#pragma once

// The display filter: which colours the monochrome game picture is shown in.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/video/hardware_palettes.hpp"

namespace orv2::desktop::settings {

enum class FilterKind : std::uint8_t {
  Gray = 0,
  Vqa = 1,
  Vqb = 2,
  Vqc = 3,
  Vqt = 4,  // the only kind with a preset
  Amber = 5,
};

inline constexpr std::uint8_t kVqtPresetCount = 32;

// The colours a filter shows: three layers (0 background and window, 1 object palette 0, 2
// object palette 1) of four RGB colours in shade order, lightest first.
struct FilterPalette {
  std::array<std::array<std::array<std::uint8_t, 3>, 4>, 3> layers{};

  // One opaque RGBA pixel (bytes red, green, blue, 255) per palette token (palette x 4 + shade)
  // of `tokens`, written to `rgba` (four bytes per token, resized once). Palette numbers above 2
  // take layer 2.
  void colorize(std::span<const std::uint8_t> tokens, std::vector<std::uint8_t>& rgba) const;

  friend bool operator==(const FilterPalette&, const FilterPalette&) = default;
};

struct Filter {
  FilterKind kind = FilterKind::Gray;  // byte 0
  std::uint8_t preset = 0;             // byte 1: Vqt preset 0..31 (1-A .. 4-H); meaningless for other kinds

  static constexpr Filter vqt(std::uint8_t preset) { return Filter{FilterKind::Vqt, preset}; }

  // The filter of a --filter value, or the command line's failure text.
  static std::expected<Filter, std::string> from_cli(std::string_view text);

  // "Grayscale", "VQT 2-C", ...
  std::string label() const;

  // The colours of the filter; only Vqc reads the cartridge header.
  FilterPalette palette(std::span<const std::uint8_t, video::kCartridgeHeaderBytes> header) const;

  // The position in the 37 filter choices (Gray, Vqa, Vqb, Vqc, the 32 Vqt presets, Amber); a Vqt
  // preset outside 0..31 counts as 0.
  std::size_t choice_index() const;
  // The filter `delta` choices on, wrapping around both ways.
  Filter stepped(int delta) const;

  friend bool operator==(const Filter&, const Filter&) = default;
};

inline constexpr std::size_t kFilterChoiceCount = 37;

// The variant name of a kind in the settings file ("Gray", "Vqt", ...).
std::string_view filter_kind_name(FilterKind kind);

}  // namespace orv2::desktop::settings
