// Reading the settings record from a parsed tree, in the records' shared wording (see
// core/json/struct_reader.hpp) and, for the enumerations:
//   unknown variant `<name>`, expected one of `A`, `B`, ...

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/json/struct_reader.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {
namespace {

using json::FieldReader;
using json::invalid_length;
using json::invalid_type;
using json::one_of;
using json::read_bool;
using json::read_record;
using json::read_string;
using json::read_u32;
using json::read_u8;
using json::Value;
using Result = json::FieldResult;

std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

// --- plain values ---

// Any number, to the nearest 32-bit float; beyond the largest float it becomes infinite.
Result read_f32(const Value& v, float& out) {
  if (!v.is_number()) return invalid_type(v, "f32");
  const double d = v.get<double>();
  // 2^128 - 2^103: from here on the nearest float is infinity (the tie goes to the even infinity).
  constexpr double kInfinityFrom = 0x1.ffffffp127;
  if (std::fabs(d) >= kInfinityFrom) {
    out = d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  } else if (std::fabs(d) > std::numeric_limits<float>::max()) {
    out = d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  } else {
    out = static_cast<float>(d);
  }
  return {};
}

// --- externally tagged enumerations ---

// The variant's name and its data (null when given as a bare string).
struct Variant {
  std::string name;
  const Value* data = nullptr;
};

std::expected<Variant, std::string> read_variant(const Value& v) {
  if (v.is_string()) return Variant{v.get<std::string>(), nullptr};
  if (v.is_object()) {
    if (v.size() != 1) return fail("invalid value: map, expected map with a single key");
    const auto it = v.begin();
    return Variant{it.key(), &it.value()};
  }
  return invalid_type(v, "string or map");
}

// The index of the variant's name in the type's list, or the unknown-variant message.
std::expected<std::size_t, std::string> variant_index(const Variant& variant, std::span<const std::string_view> names) {
  const auto it = std::find(names.begin(), names.end(), variant.name);
  if (it == names.end()) {
    return fail(fmt::format("unknown variant `{}`, expected {}", variant.name, one_of(names)));
  }
  return static_cast<std::size_t>(it - names.begin());
}

// A variant without data: a bare string, or its name mapped to null.
Result expect_unit(const Variant& variant) {
  if (variant.data != nullptr && !variant.data->is_null()) return invalid_type(*variant.data, "unit variant");
  return {};
}

// A variant with data must carry it.
std::expected<const Value*, std::string> expect_newtype(const Variant& variant) {
  if (variant.data == nullptr) return fail("invalid type: unit variant, expected newtype variant");
  return variant.data;
}

// An enumeration whose variants carry no data; `values[i]` belongs to `names[i]`.
template <class E, std::size_t N>
Result read_unit_enum(const Value& v, E& out, const std::array<std::string_view, N>& names,
                      const std::array<E, N>& values) {
  auto variant = read_variant(v);
  if (!variant) return fail(variant.error());
  auto index = variant_index(*variant, names);
  if (!index) return fail(index.error());
  if (auto r = expect_unit(*variant); !r) return r;
  out = values[*index];
  return {};
}

constexpr std::array<std::string_view, 2> kZoomNames = {"Auto", "Integer"};
constexpr std::array<std::string_view, 6> kFilterNames = {"Gray", "Vqa", "Vqb", "Vqc", "Vqt", "Amber"};
constexpr std::array<std::string_view, 3> kHudStyleNames = {"Classic", "Corner", "Modern"};
constexpr std::array<HudStyle, 3> kHudStyleValues = {HudStyle::Classic, HudStyle::Modern, HudStyle::Modern};
constexpr std::array<std::string_view, 2> kCharacterNames = {"Vello", "Tammo"};
constexpr std::array<Character, 2> kCharacterValues = {Character::Vello, Character::Tammo};
constexpr std::array<std::string_view, 4> kWidescreenNames = {"Off", "Wide16x9", "Wide21x9", "WindowSize"};
constexpr std::array<Widescreen, 4> kWidescreenValues = {Widescreen::Off, Widescreen::Wide16x9, Widescreen::Wide21x9,
                                                         Widescreen::WindowSize};
constexpr std::array<std::string_view, 4> kCameraZoomNames = {"Native", "Zoom125", "Zoom150", "Zoom200"};
constexpr std::array<CameraZoom, 4> kCameraZoomValues = {CameraZoom::Native, CameraZoom::Zoom125, CameraZoom::Zoom150,
                                                         CameraZoom::Zoom200};
constexpr std::array<std::string_view, 2> kButtonNames = {"Key", "Pad"};

Result read_zoom(const Value& v, Zoom& out) {
  auto variant = read_variant(v);
  if (!variant) return fail(variant.error());
  auto index = variant_index(*variant, kZoomNames);
  if (!index) return fail(index.error());
  if (*index == 0) {
    if (auto r = expect_unit(*variant); !r) return r;
    out = Zoom{};
    return {};
  }
  auto data = expect_newtype(*variant);
  if (!data) return fail(data.error());
  std::uint8_t factor = 0;
  if (auto r = read_u8(**data, factor); !r) return r;
  out = Zoom::integer(factor);
  return {};
}

Result read_filter(const Value& v, Filter& out) {
  auto variant = read_variant(v);
  if (!variant) return fail(variant.error());
  auto index = variant_index(*variant, kFilterNames);
  if (!index) return fail(index.error());
  const auto kind = static_cast<FilterKind>(*index);
  if (kind != FilterKind::Vqt) {
    if (auto r = expect_unit(*variant); !r) return r;
    out = Filter{kind, 0};
    return {};
  }
  auto data = expect_newtype(*variant);
  if (!data) return fail(data.error());
  std::uint8_t preset = 0;
  if (auto r = read_u8(**data, preset); !r) return r;
  out = Filter::vqt(preset);
  return {};
}

Result read_pad_button(const Value& v, desktop::input::PadButton& out) {
  auto variant = read_variant(v);
  if (!variant) return fail(variant.error());
  auto index = variant_index(*variant, desktop::input::pad_button_names());
  if (!index) return fail(index.error());
  if (auto r = expect_unit(*variant); !r) return r;
  out = static_cast<desktop::input::PadButton>(*index);
  return {};
}

Result read_button(const Value& v, desktop::input::Button& out) {
  auto variant = read_variant(v);
  if (!variant) return fail(variant.error());
  auto index = variant_index(*variant, kButtonNames);
  if (!index) return fail(index.error());
  auto data = expect_newtype(*variant);
  if (!data) return fail(data.error());
  if (*index == 0) {
    std::string name;
    if (auto r = read_string(**data, name); !r) return r;
    out = desktop::input::Button::key_named(std::move(name));
  } else {
    desktop::input::PadButton pad{};
    if (auto r = read_pad_button(**data, pad); !r) return r;
    out = desktop::input::Button::pad_button(pad);
  }
  return {};
}

// --- compound fields ---

Result read_window_size(const Value& v, std::array<float, 2>& out) {
  constexpr std::string_view kExpected = "an array of length 2";
  if (!v.is_array()) return invalid_type(v, kExpected);
  if (v.size() != 2) return invalid_length(v.size(), kExpected);
  std::array<float, 2> size{};
  for (std::size_t i = 0; i < 2; ++i) {
    if (auto r = read_f32(v[i], size[i]); !r) return r;
  }
  out = size;
  return {};
}

Result read_bindings(const Value& v, desktop::input::Bindings& out) {
  constexpr std::string_view kExpected = "an array of length 10";
  if (!v.is_array()) return invalid_type(v, kExpected);
  if (v.size() != desktop::input::kInputActionCount) return invalid_length(v.size(), kExpected);
  desktop::input::Bindings bindings;
  for (std::size_t action = 0; action < desktop::input::kInputActionCount; ++action) {
    const Value& list = v[action];
    if (!list.is_array()) return invalid_type(list, "a sequence");
    bindings.lists[action].resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (auto r = read_button(list[i], bindings.lists[action][i]); !r) return r;
    }
  }
  out = std::move(bindings);
  return {};
}

Result read_optional_string(const Value& v, std::optional<std::string>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  std::string text;
  if (auto r = read_string(v, text); !r) return r;
  out = std::move(text);
  return {};
}

constexpr std::array<FieldReader<vivid::CacheKey>, 4> kCacheKeyFields = {{
    {"source_sha256", [](const Value& v, vivid::CacheKey& k) { return read_string(v, k.source_sha256); }},
    {"base_sha256", [](const Value& v, vivid::CacheKey& k) { return read_string(v, k.base_sha256); }},
    {"importer_version", [](const Value& v, vivid::CacheKey& k) { return read_u32(v, k.importer_version); }},
    {"schema_version", [](const Value& v, vivid::CacheKey& k) { return read_u32(v, k.schema_version); }},
}};

constexpr std::array<FieldReader<VanillaInstall>, 2> kVanillaFields = {{
    {"revision", [](const Value& v, VanillaInstall& i) { return read_string(v, i.revision); }},
    {"sha256", [](const Value& v, VanillaInstall& i) { return read_string(v, i.sha256); }},
}};

template <class R, std::size_t N>
Result read_optional_record(const Value& v, std::optional<R>& out, const std::array<FieldReader<R>, N>& fields,
                            std::string_view struct_name, bool deny_unknown) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  R record{};
  if (auto r = read_record(v, record, fields, struct_name, deny_unknown, true); !r) return r;
  out = std::move(record);
  return {};
}

// The 23 fields in document order.
constexpr std::array<FieldReader<Settings>, 23> kSettingsFields = {{
    {"version", [](const Value& v, Settings& s) { return read_u32(v, s.version); }},
    {"window_size", [](const Value& v, Settings& s) { return read_window_size(v, s.window_size); }},
    {"fullscreen", [](const Value& v, Settings& s) { return read_bool(v, s.fullscreen); }},
    {"zoom", [](const Value& v, Settings& s) { return read_zoom(v, s.zoom); }},
    {"integer_scaling", [](const Value& v, Settings& s) { return read_bool(v, s.integer_scaling); }},
    {"filter", [](const Value& v, Settings& s) { return read_filter(v, s.filter); }},
    {"hud_style",
     [](const Value& v, Settings& s) { return read_unit_enum(v, s.hud_style, kHudStyleNames, kHudStyleValues); }},
    {"volume", [](const Value& v, Settings& s) { return read_f32(v, s.volume); }},
    {"music_volume", [](const Value& v, Settings& s) { return read_f32(v, s.music_volume); }},
    {"effects_volume", [](const Value& v, Settings& s) { return read_f32(v, s.effects_volume); }},
    {"muted", [](const Value& v, Settings& s) { return read_bool(v, s.muted); }},
    {"dead_zone", [](const Value& v, Settings& s) { return read_f32(v, s.dead_zone); }},
    {"preferred_controller",
     [](const Value& v, Settings& s) { return read_optional_string(v, s.preferred_controller); }},
    {"bindings", [](const Value& v, Settings& s) { return read_bindings(v, s.bindings); }},
    {"vivid_installation",
     [](const Value& v, Settings& s) {
       return read_optional_record(v, s.vivid_installation, kCacheKeyFields, "struct CacheKey", true);
     }},
    {"vivid_mode", [](const Value& v, Settings& s) { return read_bool(v, s.vivid_mode); }},
    {"character",
     [](const Value& v, Settings& s) { return read_unit_enum(v, s.character, kCharacterNames, kCharacterValues); }},
    {"widescreen",
     [](const Value& v, Settings& s) {
       return read_unit_enum(v, s.widescreen, kWidescreenNames, kWidescreenValues);
     }},
    {"camera_zoom",
     [](const Value& v, Settings& s) {
       return read_unit_enum(v, s.camera_zoom, kCameraZoomNames, kCameraZoomValues);
     }},
    {"motion_smoothing", [](const Value& v, Settings& s) { return read_bool(v, s.motion_smoothing); }},
    {"expanded_levels", [](const Value& v, Settings& s) { return read_bool(v, s.expanded_levels); }},
    {"show_toolbar", [](const Value& v, Settings& s) { return read_bool(v, s.show_toolbar); }},
    {"vanilla",
     [](const Value& v, Settings& s) {
       return read_optional_record(v, s.vanilla, kVanillaFields, "struct VanillaInstall", false);
     }},
}};

}  // namespace

std::expected<Settings, std::string> read_settings(const json::Value& value) {
  Settings settings;
  if (auto r = read_record(value, settings, kSettingsFields, "struct Settings", false, false); !r) {
    return std::unexpected(r.error());
  }
  return settings;
}

json::Value button_json(const desktop::input::Button& button) {
  json::Value out = json::Value::object();
  if (button.is_key()) {
    out["Key"] = button.key;
  } else {
    out["Pad"] = std::string(desktop::input::pad_button_name(button.pad));
  }
  return out;
}

}  // namespace orv2::desktop::settings
