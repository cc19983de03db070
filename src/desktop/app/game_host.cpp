/*
 * Runs one game session for the desktop program, one tick at a time. Each tick advances the
 * divider clock and then the session, writes the save image when the session says a save is due,
 * and copies the session's messages into a log capped at kHostLogLimit. It then feeds the sound
 * driver's register queues to the APU and renders a sixtieth of a second of samples scaled by the
 * master level. load_save resumes from a save file of one of two sizes. A file it cannot read is
 * kept safe from automatic saves until the player picks a slot or saves explicitly.
 */
#include "desktop/app/game_host.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/save/save_image.hpp"
#include "runtime/atomic_write.hpp"
#include "runtime/save_file.hpp"

namespace orv2::desktop::app {
namespace {

// The gain of one channel for a volume level: 8.8 fixed point, unity from 1.0 up.
std::uint16_t level_gain(float level) {
  // The negated test also maps NaN and negative levels to 0, which is silence.
  if (!(level > 0.0f)) return 0;
  return audio::channel_gain(level);
}

}  // namespace

GameHost::GameHost(session::Session session, std::optional<std::filesystem::path> save_path, bool audio_allowed,
                   AudioOpener open_audio, std::vector<std::string> log, runtime::DividerClock clock)
    : session_(std::move(session)),
      log_(log.begin(), log.end()),
      save_path_(std::move(save_path)),
      clock_(clock),
      open_audio_(std::move(open_audio)),
      audio_allowed_(audio_allowed) {
  while (log_.size() > kHostLogLimit) log_.pop_front();
}

GameHost GameHost::load_save(asset_store::AssetStore store, std::optional<std::filesystem::path> save_path,
                             bool audio_allowed, AudioOpener open_audio, runtime::DividerClock clock) {
  session::Session session = session::Session::create(std::move(store));
  std::vector<std::string> log;
  save::SaveImage image{};
  bool upgrade = false;
  bool unreadable = false;  // a file is there that this program could not read
  if (save_path) {
    auto bytes = runtime::read_save_file(*save_path);
    if (!bytes) {
      // A missing file is not an error: the game starts fresh and logs nothing.
      if (!bytes.error().is_not_found()) {
        log.push_back(fmt::format("Save: {}", bytes.error().message));
        unreadable = true;
      }
    } else if (bytes->size() == save::kSlotBytes) {
      // One slot of the earlier save format: it becomes slot 0 and the file is rewritten whole.
      if (image.store_slot(0, *bytes) && session.resume_from_save_slot(*bytes)) {
        session.chosen_slot = {1, 0};
        upgrade = true;
      } else {
        image = {};
        log.emplace_back("Save data could not be loaded");
        unreadable = true;
      }
    } else if (bytes->size() == save::kImageBytes) {
      // The size already equals kImageBytes here, and the result is dereferenced without a check.
      image = *save::SaveImage::from_bytes(*bytes);
      // The bitmask has bit 8 * slot set for each valid slot. Only the first valid slot is tried,
      // and the loop breaks whether or not resuming works; the slot is chosen only on success.
      // Example: slot 0 is invalid and slot 1 valid, so (valid >> 8) & 1 = 1 and the chosen slot
      // becomes {1, 1}.
      const std::uint32_t valid = image.repair();
      for (std::uint8_t slot = 0; slot < save::kSlotCount; ++slot) {
        if ((valid >> (8 * slot) & 1) == 0) continue;
        if (session.resume_from_save_slot(image.slots[slot].to_bytes())) session.chosen_slot = {1, slot};
        break;
      }
    } else {
      log.push_back(fmt::format("Save: {} bytes is not a {}-byte slot image", bytes->size(), save::kImageBytes));
      unreadable = true;
    }
  }
  // On any failure above, the image is still the empty one.
  session.save_image = image;
  GameHost host(std::move(session), std::move(save_path), audio_allowed, std::move(open_audio), std::move(log), clock);
  if (unreadable) {
    // The file may hold progress in a form this program does not read: it stays as it is until
    // the player picks a save slot.
    host.keep_unread_file_ = true;
    // The note follows the reason line already in the log.
    host.append_log(kKeptSaveFileNote);
  }
  // The upgrade is written only after the host exists, because write_save_image writes the host's
  // session image; an upgraded file is never also marked unread.
  if (upgrade) host.write_save_image();
  return host;
}

void GameHost::append_log(std::string line) {
  log_.push_back(std::move(line));
  while (log_.size() > kHostLogLimit) log_.pop_front();
}

void GameHost::write_save_image() {
  if (!save_path_) return;
  // While an unread file is kept, automatic saves are skipped until a slot has been chosen; after
  // that the guard is lifted for good.
  if (keep_unread_file_) {
    if (session_.chosen_slot.flag == 0) return;
    keep_unread_file_ = false;
  }
  const auto bytes = session_.save_image.to_bytes();
  // A failed automatic save is only logged, so the game goes on.
  if (auto written = runtime::write_file_atomic(*save_path_, bytes); !written) {
    append_log(fmt::format("Save: {}", written.error().message));
  }
}

std::expected<void, std::string> GameHost::tick(const joypad::Joypad& joypad, const TickLevels& levels) {
  // The clock advances first: if it fails, the session is not ticked at all.
  if (auto advanced = clock_.advance(); !advanced) return std::unexpected(std::move(advanced.error()));
  session::TickOutput out = session_.tick(session::TickInput{joypad, clock_.divider_byte()});
  if (out.save_due) write_save_image();
  for (std::string& message : out.messages) append_log(std::move(message));

  const audio::SoundDriver& sound = session_.sound;
  apu_.apply_frame_writes({.master_volume = sound.master_volume,
                           .pulse = sound.pulse_queue,
                           .wave = sound.wave_queue,
                           .noise = sound.noise_queue,
                           .music = sound.music_queue});
  const audio::EffectChannels effects = sound.effect_channels();
  // Each channel uses the effects level while it plays an effect and the music level otherwise.
  const auto gain = [&](bool effect) { return level_gain(effect ? levels.effects : levels.music); };
  apu_.gains = {gain(effects.pulse1), gain(effects.pulse2), gain(effects.wave), gain(effects.noise)};

  const std::uint32_t rate = audio_ ? audio_->sample_rate() : kFallbackSampleRate;
  samples_.clear();
  // rate / 60 frames per tick: 44100 / 60 = 735 frames, which is 1470 interleaved stereo samples.
  apu_.render(rate, rate / 60, samples_);
  // A negative or NaN master level becomes 0.
  const float master = levels.master > 0.0f ? levels.master : 0.0f;
  for (float& sample : samples_) sample *= master;
  if (audio_) audio_->push(samples_);
  return {};
}

void GameHost::set_live_audio(bool on) {
  if (!on) {
    audio_.reset();
    return;
  }
  // Nothing is done when audio is disallowed or already open, so a failed device is never opened
  // twice.
  if (!audio_allowed_ || audio_) return;
  if (open_audio_) audio_ = open_audio_();
  // With no opener, or an opener that returns null, audio is disabled for good and the failure is
  // logged once.
  if (!audio_) {
    audio_allowed_ = false;
    append_log("Live audio output is unavailable on this system");
  }
}

std::expected<void, std::string> GameHost::write_save() {
  if (!save_path_) return {};
  // An explicit save lifts the guard on the unread file, whatever slot is chosen.
  keep_unread_file_ = false;  // the player asked for this save
  // The slot is refreshed only when its flag is set and its number is in range; otherwise the
  // image is written as it stands.
  if (session_.chosen_slot.flag != 0 && session_.chosen_slot.value < save::kSlotCount) {
    session_.save_image.store_slot(session_.chosen_slot.value, session_.save_slot_record().to_bytes());
  }
  const auto bytes = session_.save_image.to_bytes();
  if (auto written = runtime::write_file_atomic(*save_path_, bytes); !written) {
    return std::unexpected(written.error().message);
  }
  return {};
}

}  // namespace orv2::desktop::app
