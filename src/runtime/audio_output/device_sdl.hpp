#pragma once

// The audio backend over SDL2's audio callback. Only the desktop build has it.

#include <memory>

#include "runtime/audio_output/device.hpp"

namespace orv2::audio_output {

std::unique_ptr<AudioBackend> make_sdl_audio_backend();

}  // namespace orv2::audio_output
