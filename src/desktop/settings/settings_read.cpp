// Reading the settings record from a parsed tree, through the JSON layer's readers with the
// settings file's own wording (core/json/field_wording.hpp).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/field_wording.hpp"
#include "core/json/keyed_record.hpp"
#include "core/json/tagged_variant.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {

using input::Button;
using input::PadButton;
using json::EnumName;
using json::Expected;
using json::JsonResult;
using json::Node;

namespace {

// Names in declaration order, as an unknown-variant message lists them.
constexpr std::array<EnumName<Zoom::Kind>, 2> kZoomNames = {{{Zoom::Kind::Auto, "Auto"},
                                                             {Zoom::Kind::Integer, "Integer"}}};
// Vqt is the only filter name whose variant carries data. The Filter reader below reads a preset
// number for it and refuses data on the other five.
constexpr std::array<EnumName<FilterKind>, 6> kFilterNames = {{{FilterKind::Gray, "Gray"},
                                                               {FilterKind::Vqa, "Vqa"},
                                                               {FilterKind::Vqb, "Vqb"},
                                                               {FilterKind::Vqc, "Vqc"},
                                                               {FilterKind::Vqt, "Vqt"},
                                                               {FilterKind::Amber, "Amber"}}};
// Two names lead to Modern, so a file that still says "Corner" reads. write_settings only ever
// writes "Classic" or "Modern", so such a file changes on its next save. An unknown-variant
// message lists all three names, Corner included.
constexpr std::array<EnumName<HudStyle>, 3> kHudStyleNames = {{{HudStyle::Classic, "Classic"},
                                                               {HudStyle::Modern, "Corner"},  // earlier name
                                                               {HudStyle::Modern, "Modern"}}};
constexpr std::array<EnumName<Character>, 2> kCharacterNames = {{{Character::Vello, "Vello"},
                                                                 {Character::Tammo, "Tammo"}}};
// These four strings are the same ones widescreen_name writes, so a written file reads back to the
// same value.
constexpr std::array<EnumName<Widescreen>, 4> kWidescreenNames = {{{Widescreen::Off, "Off"},
                                                                   {Widescreen::Wide16x9, "Wide16x9"},
                                                                   {Widescreen::Wide21x9, "Wide21x9"},
                                                                   {Widescreen::WindowSize, "WindowSize"}}};
constexpr std::array<EnumName<CameraZoom>, 4> kCameraZoomNames = {{{CameraZoom::Native, "Native"},
                                                                   {CameraZoom::Zoom125, "Zoom125"},
                                                                   {CameraZoom::Zoom150, "Zoom150"},
                                                                   {CameraZoom::Zoom200, "Zoom200"}}};
// The tag of a binding's button map. With only two names, an unknown tag reads as "expected `Key`
// or `Pad`".
constexpr std::array<EnumName<Button::Kind>, 2> kButtonNames = {{{Button::Kind::Key, "Key"},
                                                                 {Button::Kind::Pad, "Pad"}}};

// A variant that carries one unsigned 8-bit number (the zoom factor, the VQT preset).
JsonResult<std::uint8_t> read_number_data(const Node& node, const json::TaggedVariant& variant) {
  // This fails when the variant came without data. For example, a bare "Integer" gives "invalid
  // type: unit variant, expected newtype variant".
  auto data = json::expect_data(node, variant);
  if (!data) return std::unexpected(std::move(data.error()));
  std::uint8_t number = 0;
  // The child node takes the variant name as its path step. The u8 reader refuses anything over
  // 255, so {"Vqt": 300} fails while 32 reads.
  if (auto r = json::read_json(Node(**data, node, variant.name), number); !r) return std::unexpected(r.error());
  return number;
}

// Accepts either a bare name ("South") or a one-key map with null data ({"West": null}). The
// matched name's index in pad_button_names() is cast to PadButton, so that list must keep the
// enum's declaration order.
JsonResult<void> read_pad_button(const Node& node, PadButton& out) {
  auto variant = json::read_tagged(node);
  if (!variant) return std::unexpected(std::move(variant.error()));
  const auto& names = input::pad_button_names();
  const auto name = std::find(names.begin(), names.end(), variant->name);
  // The message lists every pad name in list order. For example, "Home" gives "unknown variant
  // `Home`, expected one of `South`, ...".
  if (name == names.end()) return std::unexpected(node.wording().unknown_variant(node, variant->name, names));
  if (auto r = json::expect_no_data(node, *variant); !r) return r;
  out = static_cast<PadButton>(name - names.begin());
  return {};
}

// A Key carries its key name as a string. A Pad carries a nested pad-button variant, which is read
// through the same tagged-variant path one level deeper.
JsonResult<void> read_button(const Node& node, Button& out) {
  auto variant = json::read_tagged(node);
  if (!variant) return std::unexpected(std::move(variant.error()));
  // The tag is checked before the data, so {"Mouse": 1} reports the unknown variant and not its
  // number.
  auto kind = json::enum_value(node, variant->name, kButtonNames);
  if (!kind) return std::unexpected(std::move(kind.error()));
  auto data = json::expect_data(node, *variant);
  if (!data) return std::unexpected(std::move(data.error()));
  // Errors inside the data are reported under the variant name.
  const Node data_node(**data, node, variant->name);
  if (*kind == Button::Kind::Key) {
    std::string name;
    if (auto r = json::read_json(data_node, name); !r) return r;
    out = Button::key_named(std::move(name));
  } else {
    PadButton pad{};
    if (auto r = read_pad_button(data_node, pad); !r) return r;
    out = Button::pad_button(pad);
  }
  return {};
}

// The buttons of the ten actions: an array of ten lists. (The input types' own folder knows
// nothing of this file, so the lists are read here rather than found by the JSON layer.)
JsonResult<void> read_bindings(const Node& node, Settings& out) {
  // The length must be exact. Eleven lists give "invalid length 11, expected an array of length
  // 10", and a shorter array is refused here too.
  constexpr auto kExpected = Expected::array_of(input::kInputActionCount);
  if (!node->is_array()) return std::unexpected(node.wording().wrong_type(node, kExpected));
  if (node->size() != input::kInputActionCount) return std::unexpected(node.wording().wrong_length(node, kExpected));
  // The lists are built in a fresh record and moved into out only after every button has read. A
  // failure part way through therefore leaves out.bindings untouched.
  input::Bindings bindings;
  for (std::size_t action = 0; action < input::kInputActionCount; ++action) {
    const Node list(node.value()[action], node, action);
    if (!list->is_array()) {
      // This is worded as "expected a sequence", for example when the tenth entry is {}.
      return std::unexpected(list.wording().wrong_type(list, Expected::of(Expected::Kind::List)));
    }
    // An empty list is allowed and leaves that action with no buttons. Each slot is sized first
    // and then filled in place by read_button.
    bindings.lists[action].resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (auto r = read_button(Node(list.value()[i], list, i), bindings.lists[action][i]); !r) return r;
    }
  }
  out.bindings = std::move(bindings);
  return {};
}

// The name is what messages show, as in "expected struct Settings". Skip lets unknown keys such as
// "colour" pass without error.
constexpr json::RecordShape kSettingsShape{"struct Settings", json::UnknownKeys::Skip, false};
// Skip is why a third key like "note" inside "vanilla" is ignored.
constexpr json::RecordShape kVanillaShape{"struct VanillaInstall", json::UnknownKeys::Skip, true};

// Null or a missing key is no installation.
JsonResult<void> read_vivid_installation(const Node& node, Settings& out) {
  // An explicit null clears any installation already held in out.
  if (node->is_null()) {
    out.vivid_installation.reset();
    return {};
  }
  vivid::CacheKey key;
  // The cache key reader takes both its map form and its four-element array form.
  if (auto r = vivid::read_json(node, key); !r) return r;
  out.vivid_installation = std::move(key);
  return {};
}

// This order (revision, then sha256) is what the array form ["r1", "ab"] is matched against. A map
// may give the keys in any order.
constexpr std::array<json::Field<VanillaInstall>, 2> kVanillaFields = {{
    json::field<&VanillaInstall::revision>("revision"),
    json::field<&VanillaInstall::sha256>("sha256"),
}};

}  // namespace

// Found by argument-dependent lookup from the JSON layer's readers of fields, lists and optionals.

JsonResult<void> read_json(const Node& node, Zoom& out) {
  // Auto takes no data and gives a default Zoom. Integer reads its factor as a u8 through
  // read_number_data. Both "Auto" and {"Auto": null} are accepted.
  auto variant = json::read_tagged(node);
  if (!variant) return std::unexpected(std::move(variant.error()));
  auto kind = json::enum_value(node, variant->name, kZoomNames);
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind == Zoom::Kind::Auto) {
    if (auto r = json::expect_no_data(node, *variant); !r) return r;
    out = Zoom{};
    return {};
  }
  auto factor = read_number_data(node, *variant);
  if (!factor) return std::unexpected(std::move(factor.error()));
  out = Zoom::integer(*factor);
  return {};
}

// Filters other than Vqt are stored with preset 0, matching how the defaults and
// Filter{FilterKind::Amber, 0} compare. Vqt keeps whatever 8-bit preset the file gives, with no
// further range check here.
JsonResult<void> read_json(const Node& node, Filter& out) {
  auto variant = json::read_tagged(node);
  if (!variant) return std::unexpected(std::move(variant.error()));
  auto kind = json::enum_value(node, variant->name, kFilterNames);
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind != FilterKind::Vqt) {
    if (auto r = json::expect_no_data(node, *variant); !r) return r;
    out = Filter{*kind, 0};
    return {};
  }
  auto preset = read_number_data(node, *variant);
  if (!preset) return std::unexpected(std::move(preset.error()));
  out = Filter::vqt(*preset);
  return {};
}

// The unit-variant reader takes a bare string or a one-key map with null. A number, an empty or
// two-key map, or data on the variant each give their own message, as the failure tests list.
JsonResult<void> read_json(const Node& node, HudStyle& out) { return json::read_unit_variant(node, out, kHudStyleNames); }
JsonResult<void> read_json(const Node& node, Character& out) {
  return json::read_unit_variant(node, out, kCharacterNames);
}
JsonResult<void> read_json(const Node& node, Widescreen& out) {
  return json::read_unit_variant(node, out, kWidescreenNames);
}
JsonResult<void> read_json(const Node& node, CameraZoom& out) {
  return json::read_unit_variant(node, out, kCameraZoomNames);
}

// Either a map or an array, with unknown map keys skipped per kVanillaShape.
JsonResult<void> read_json(const Node& node, VanillaInstall& out) {
  return json::read_keyed_record(node, out, kVanillaFields, kVanillaShape);
}

namespace {

// The 23 fields in document order, the order of the array form.
constexpr std::array<json::Field<Settings>, 23> kSettingsFields = {{
    json::field<&Settings::version>("version"),
    json::field<&Settings::window_size>("window_size"),
    json::field<&Settings::fullscreen>("fullscreen"),
    json::field<&Settings::zoom>("zoom"),
    json::field<&Settings::integer_scaling>("integer_scaling"),
    json::field<&Settings::filter>("filter"),
    json::field<&Settings::hud_style>("hud_style"),
    json::field<&Settings::volume>("volume"),
    json::field<&Settings::music_volume>("music_volume"),
    json::field<&Settings::effects_volume>("effects_volume"),
    json::field<&Settings::muted>("muted"),
    json::field<&Settings::dead_zone>("dead_zone"),
    json::field<&Settings::preferred_controller>("preferred_controller"),
    {"bindings", &read_bindings},
    {"vivid_installation", &read_vivid_installation},
    json::field<&Settings::vivid_mode>("vivid_mode"),
    json::field<&Settings::character>("character"),
    json::field<&Settings::widescreen>("widescreen"),
    json::field<&Settings::camera_zoom>("camera_zoom"),
    json::field<&Settings::motion_smoothing>("motion_smoothing"),
    json::field<&Settings::expanded_levels>("expanded_levels"),
    json::field<&Settings::show_toolbar>("show_toolbar"),
    json::field<&Settings::vanilla>("vanilla"),
}};

}  // namespace

// Starts from a default Settings, so every key the document omits keeps its default, and "{}"
// reads as the defaults. A JSON array fills the fields in kSettingsFields order and may stop
// early. Only the message text of a failure is passed on.
std::expected<Settings, std::string> read_settings(const json::Value& value) {
  Settings settings;
  if (auto r = json::read_keyed_record(Node(value, json::field_wording()), settings, kSettingsFields, kSettingsShape);
      !r) {
    return std::unexpected(std::move(r.error().message));
  }
  return settings;
}

// Builds the same {"Key": name} or {"Pad": name} shape write_settings writes.
// complete_binding_lists compares the buttons already in a tree against this form.
json::Value button_json(const input::Button& button) {
  json::Value out = json::Value::object();
  if (button.is_key()) {
    out["Key"] = button.key;
  } else {
    out["Pad"] = std::string(input::pad_button_name(button.pad));
  }
  return out;
}

}  // namespace orv2::desktop::settings
