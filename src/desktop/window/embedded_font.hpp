#pragma once

// The interface font compiled into the program (DejaVu Sans, third_party/dejavu, with its
// licence): the toolkit's own font lacks the interface's "‹ › · × → … −".

#include <cstdint>
#include <span>

namespace orv2::desktop::window {

std::span<const std::uint8_t> dejavu_sans_ttf();
// The monospace face of the same family, for readouts.
std::span<const std::uint8_t> dejavu_sans_mono_ttf();

}  // namespace orv2::desktop::window
