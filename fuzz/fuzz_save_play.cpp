// Resumes play from a hand-edited save slot: the input's first 80 bytes are the slot (the target
// writes its checksum and signature, so that every input passes them as an edited file would),
// the rest a button script, each byte the buttons held for four ticks. The map runs from the
// slot's node, progress and counters (a level, the castle door or a room may start from it), then
// a level the script's first byte picks runs with the slot's progress and counters, and the
// picture is drawn now and then.
// A slot the resume refuses ends the input; whatever it accepts must play without reading or
// writing outside its buffers and without hanging.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/joypad/joypad_byte.hpp"
#include "core/save/save_slot.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "tests/support/fuzz_kit.hpp"
#include "tests/support/session_fixture.hpp"

namespace {

// The playthrough map's levels (3, and 5 with a boss) and the castle's: the levels the map starts
// and the one played after it. The store keeps only these, so that a session's copy stays small.
constexpr std::array<std::uint8_t, 3> kLevels{3, 5, 24};
constexpr int kMapTicks = 120;
constexpr int kLevelTicks = 120;
constexpr int kTicksPerScriptByte = 4;
constexpr int kTicksPerPicture = 60;

class Script {
 public:
  explicit Script(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  orv2::joypad::Joypad buttons(int tick) const {
    if (bytes_.empty()) return {};
    return orv2::joypad::joypad_from_byte(bytes_[static_cast<std::size_t>(tick / kTicksPerScriptByte) % bytes_.size()]);
  }
  std::uint8_t first() const { return bytes_.empty() ? 0 : bytes_[0]; }

 private:
  std::span<const std::uint8_t> bytes_;
};

void run(orv2::test::SessionDriver& driver, const Script& script, int first_tick, int ticks,
         orv2::session_view::ViewScratch& scratch) {
  for (int tick = first_tick; tick < first_tick + ticks; ++tick) {
    driver.tick(script.buttons(tick));
    if (tick % kTicksPerPicture == 0) {
      (void)orv2::session_view::render_view(driver.session, 160, 144, tick % 2 == 0, 1, 0.5f, scratch);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace save = orv2::save;
  if (size < save::kSlotBytes) return 0;
  static const orv2::asset_store::AssetStore store = [] {
    auto loaded = orv2::test::load_session_kit(
        orv2::test::with_map_tables(orv2::test::session_kit(), orv2::test::playthrough_map()));
    orv2::test::keep_only_levels(loaded, kLevels);
    return loaded;
  }();

  std::array<std::uint8_t, save::kSlotBytes> record{};
  std::copy_n(data, save::kSlotBytes, record.begin());
  std::copy(save::kSlotSignature.begin(), save::kSlotSignature.end(), record.begin() + save::kSignatureOffset);
  record[save::kChecksumOffset] = save::slot_checksum(record);
  const Script script(std::span(data, size).subspan(save::kSlotBytes));

  orv2::test::SessionDriver driver{orv2::asset_store::AssetStore(store)};
  if (!driver.session.resume_from_save_slot(record)) return 0;
  orv2::session_view::ViewScratch scratch;
  run(driver, script, 0, kMapTicks, scratch);
  if (driver.session.mode() != orv2::session::SessionMode::Level) {
    (void)driver.session.warp_to_level(kLevels[script.first() % kLevels.size()]);
  }
  run(driver, script, kMapTicks, kLevelTicks, scratch);
  return 0;
}
