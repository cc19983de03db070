#pragma once

// The running game inside the desktop program: one session, the sound chip that turns its
// register writes into samples, the live audio output, the save file and a short message log.

#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/apu.hpp"
#include "runtime/audio_output/device.hpp"
#include "runtime/divider_clock.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::app {

// The volumes of one tick: master (0 when muted), music and effects, nominally 0..1.
struct TickLevels {
  float master = 1.0f;
  float music = 1.0f;
  float effects = 1.0f;
};

// Opens the live audio output; none when the system has no usable device.
using AudioOpener = std::function<std::unique_ptr<audio_output::AudioOutput>()>;

// The host keeps the newest messages only.
inline constexpr std::size_t kHostLogLimit = 64;
// The log line of a save file that could not be read and is kept as it is.
inline constexpr const char* kKeptSaveFileNote =
    "Save: the save file could not be read; it is left untouched until a save slot is chosen";
// Rendered when no device gives its own rate.
inline constexpr std::uint32_t kFallbackSampleRate = 44100;

class GameHost {
 public:
  // A host for `session`: no audio output yet, a fresh sound chip, the given log.
  GameHost(session::Session session, std::optional<std::filesystem::path> save_path, bool audio_allowed,
           AudioOpener open_audio, std::vector<std::string> log, runtime::DividerClock clock);

  // A session on `store`, resumed from the save file's first valid slot when there is one.
  static GameHost load_save(asset_store::AssetStore store, std::optional<std::filesystem::path> save_path,
                            bool audio_allowed, AudioOpener open_audio, runtime::DividerClock clock);

  // One game tick. Fails, without ticking, with the divider clock's "replay tick overflow" once
  // the clock has run out; the game cannot go on after that.
  std::expected<void, std::string> tick(const joypad::Joypad& joypad, const TickLevels& levels);

  // Opens (on) or closes (off) the live audio output. A failed open is reported once and never
  // tried again.
  void set_live_audio(bool on);

  // Stores the present play state in the active slot and writes the save file; the write's
  // error, or nothing (also without a save path).
  std::expected<void, std::string> write_save();

  session::Session& session() { return session_; }
  const session::Session& session() const { return session_; }
  const std::deque<std::string>& log() const { return log_; }
  // The samples of the last tick, interleaved stereo.
  const std::vector<float>& samples() const { return samples_; }
  bool audio_open() const { return audio_ != nullptr; }
  const runtime::DividerClock& clock() const { return clock_; }
  // Whether an unreadable save file is being kept from automatic saves.
  bool keeps_unread_save_file() const { return keep_unread_file_; }

 private:
  void append_log(std::string line);
  void write_save_image();

  std::unique_ptr<audio_output::AudioOutput> audio_;  // open only while the game runs with sound
  session::Session session_;
  audio::Apu apu_;
  std::vector<float> samples_;  // reused from tick to tick
  std::deque<std::string> log_;
  std::optional<std::filesystem::path> save_path_;
  runtime::DividerClock clock_;
  AudioOpener open_audio_;
  bool audio_allowed_ = true;
  bool keep_unread_file_ = false;  // no automatic save may replace the unread save file
};

}  // namespace orv2::desktop::app
