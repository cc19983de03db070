#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "core/assets/asset_error.hpp"

namespace orv2::runtime {

// Writes `bytes` so that `target` holds either its old content or all of them, never a part: through
// a new temporary file beside it, flushed to storage and renamed over it. Missing parent folders are
// created. A failure leaves no temporary file and the old target untouched. After a success, the
// temporary files of `target` that processes no longer running left behind (killed mid-write)
// are removed.
std::expected<void, assets::IoError> write_file_atomic(const std::filesystem::path& target,
                                                       std::span<const std::uint8_t> bytes);

// The temporary name for one attempt: the target with its extension replaced by
// "<process id>-<counter>.tmp" ("settings.json" -> "settings.4242-0.tmp", "default" -> "default.4242-0.tmp").
std::filesystem::path atomic_temp_path(const std::filesystem::path& target, std::uint64_t process_id,
                                       std::uint64_t counter);

// Removes the temporary files of `target` (any process id, any counter) whose process is not
// running and is not `own_process`; failures are ignored.
void remove_dead_temp_files(const std::filesystem::path& target, std::uint64_t own_process);

}  // namespace orv2::runtime
