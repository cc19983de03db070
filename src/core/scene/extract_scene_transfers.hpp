#pragma once

// The importer's collection of the cartridge bytes that the scene scripts' tile transfers copy,
// found by walking every script of the script blob.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/scene/scene_transfer.hpp"

namespace orv2::scene {

// Walks scripts 0..31 of `script_blob` (the 192 bytes at console 0x4125 of their bank) up to
// 0xFF, an invalid opcode or the blob's end, and gives one block per distinct transfer source
// of the cartridge `image`, in the order met. Failures: "truncated tile transfer" (arguments past
// the blob), "scene transfer source crosses its ROM bank", "scene transfer ROM source missing"
// (the image is too short).
std::expected<SceneTransferAssets, std::string> extract_scene_transfers(
    std::span<const std::uint8_t> image, std::span<const std::uint8_t> script_blob);

}  // namespace orv2::scene
