// Plays arbitrary music banks through the sound driver: every song must keep each frame finite
// and every read inside the bank, whatever the bytes say.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/audio/sound_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  // Byte 0 picks the song, bytes 1-3 the effect requests; the rest is the start of the bank.
  static std::array<std::uint8_t, orv2::audio::kMusicBankSize> bank;
  bank.fill(0);
  std::copy_n(data + 4, std::min(size - 4, bank.size()), bank.begin());
  orv2::audio::SoundDriver driver(bank);
  driver.music_request = data[0];
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 50 == 25) {
      driver.pulse_request = data[1];
      driver.wave_request = data[2];
      driver.noise_request = data[3];
    }
    driver.tick();
  }
  return 0;
}
