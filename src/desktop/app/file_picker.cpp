/*
 * Backs the in-app file browser: a fixed table gives each mode its heading, hint and extension
 * list, and free functions classify a path and turn it into display text. FilePicker::open starts
 * a picker on the current folder, then lists the start folder, a file's parent folder, or the
 * current folder with the error kept as the message. read_dir, select, set_path_text and accept
 * share dir_, entries_, selected_, path_text_ and message_; read_dir replaces the listing and
 * selection only after a complete scan, and accept resolves a relative selection against dir_.
 * finish latches closed_ so that a single outcome is reported.
 */
#include "desktop/app/file_picker.hpp"

#include <algorithm>
#include <array>
#include <system_error>

#include <fmt/format.h>

#include "core/text/utf8.hpp"
#include "desktop/app/import_services.hpp"
#include "platform/environment.hpp"
#include "platform/file_status.hpp"
#include "platform/utf8_path.hpp"

namespace fs = std::filesystem;

namespace orv2::desktop::app {
namespace {

// One row per mode, in the enum's order.
struct ModeRow {
  std::string_view title;       // the window's heading
  std::string_view hint;        // the line below it
  std::string_view extensions;  // allowed, lower case, joined by ", "
};
// row_of indexes this array by the enum's value, so a new FilePickerMode needs a row in the
// matching position and a larger size. extension_matches splits the extensions string on exactly
// ", ", so that separator must stay.
constexpr std::array<ModeRow, 2> kModes = {{
    {"Choose original ROM", "Choose the original Orvan Isle 2 UE v1.0 ROM (.vq or .vqc).", "vq, vqc"},
    {"Add Vivid ROM or IPS", "Choose a patched ORV2Vivid v1.8.1 ROM (.vq or .vqc), or its .ips patch.",
     "vq, vqc, ips"},
}};

const ModeRow& row_of(FilePickerMode mode) {
  // The cast relies on OriginalRom and VividFile being 0 and 1, the two rows of kModes.
  return kModes[static_cast<std::size_t>(mode)];
}

std::string ascii_lower(std::string text) {
  for (char& c : text) {
    // Only A to Z change. Bytes of multi-byte UTF-8 sequences are all 0x80 or above, so they pass
    // untouched and non-ASCII extensions compare byte for byte.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Folders first, then files; each group by the names' stored bytes.
bool listing_order(const FilePickerEntry& a, const FilePickerEntry& b) {
  // When exactly one entry is a folder, a comes first only if it is that folder. Two folders or
  // two files fall through to the byte comparison, so "C.vq" (0x43) sorts before "b.vq" (0x62).
  if (a.is_folder != b.is_folder) return a.is_folder;
  return platform::name_bytes(a.path.filename()) < platform::name_bytes(b.path.filename());
}

// The folder itself without a trailing separator ("/a/b/" is "/a/b"); a root stays a root.
fs::path without_trailing_separator(const fs::path& folder) {
  // "/a/b/" has an empty filename but a relative part, so its parent_path is "/a/b". A bare root
  // such as "/" has no relative part and is returned as it is.
  if (!folder.has_filename() && folder.has_relative_path()) return folder.parent_path();
  return folder;
}

}  // namespace

std::string_view file_picker_title(FilePickerMode mode) { return row_of(mode).title; }
std::string_view file_picker_hint(FilePickerMode mode) { return row_of(mode).hint; }
std::string_view file_picker_extensions(FilePickerMode mode) { return row_of(mode).extensions; }

bool extension_matches(FilePickerMode mode, const fs::path& path) {
  const std::string extension = platform::name_bytes(path.extension());
  // extension() keeps the leading dot, so the size test rejects both no extension and a lone dot
  // ("game."). ".vq" counts as a stem with no extension at all. Example: "GAME.VQC" gives ".VQC",
  // which becomes "vqc".
  if (extension.size() < 2 || !text::is_utf8(extension)) return false;
  const std::string wanted = ascii_lower(extension.substr(1));
  std::string_view list = file_picker_extensions(mode);
  while (!list.empty()) {
    // For the last item find returns npos, and substr(0, npos) takes the rest. "vq, vqc, ips"
    // yields "vq", "vqc" and "ips", after which the list is empty and the loop ends.
    const std::size_t comma = list.find(", ");
    if (list.substr(0, comma) == wanted) return true;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
  }
  return false;
}

std::expected<bool, std::string> check_path_kind(const fs::path& path) {
  std::error_code error;
  // fs::status follows links, so a link to a file reports regular, while a missing path or a
  // broken link reports an error whose system text ends the message.
  const fs::file_status status = fs::status(path, error);
  if (error) return std::unexpected(fmt::format("Cannot open {}: {}", path_display_text(path), error.message()));
  if (status.type() == fs::file_type::directory) return false;
  // A link still reported as one, and pipes, sockets and devices, are not files to import.
  if (status.type() != fs::file_type::regular) return std::unexpected(std::string("Choose a regular file or a directory"));
  return true;
}

std::string path_display_text(const fs::path& path) { return text::replace_invalid_utf8(platform::name_bytes(path)); }

FilePicker::FilePicker(fs::path dir, FilePickerMode mode) : dir_(std::move(dir)), mode_(mode) {}

FilePicker FilePicker::open(const fs::path& start, FilePickerMode mode) {
  return open(start, mode, process_current_dir());
}

FilePicker FilePicker::open(const fs::path& start, FilePickerMode mode,
                            const std::optional<fs::path>& current_dir) {
  // With no current folder the root is used, so a relative start "x" becomes "/x".
  const fs::path base = current_dir.value_or(fs::path("/"));
  const fs::path full = start.is_absolute() ? start : base / start;
  FilePicker picker(base, mode);
  // The first select gives the path field its text before any listing is tried.
  picker.select(full);
  const auto kind = check_path_kind(full);
  if (!kind) {
    // read_dir selects the folder it lists and clears the message on success. So the failed path
    // is selected again and the error is set last, after the listing.
    picker.read_dir(base);
    picker.select(full);
    picker.message_ = kind.error();
  } else if (*kind) {
    // Example: start "roms/b.vq" with base "/t" lists "/t/roms", and the select below puts
    // "/t/roms/b.vq" back over read_dir's folder selection.
    picker.read_dir(full.has_parent_path() ? full.parent_path() : full);
    picker.select(full);
  } else {
    picker.read_dir(full);
  }
  return picker;
}

void FilePicker::read_dir(const fs::path& folder) {
  std::error_code error;
  // These overloads report through error instead of throwing. An early return leaves entries_,
  // dir_ and the selection as they were.
  fs::directory_iterator it(folder, error);
  if (error) {
    message_ = fmt::format("Cannot read directory: {}", error.message());
    return;
  }
  std::vector<FilePickerEntry> kept;
  // increment(error) sets error when a step fails. The loop stops before dereferencing, and the
  // check after the loop throws away the partial list.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::path path = it->path();
    std::error_code status_error;
    const fs::file_status status = fs::status(path, status_error);
    // A broken link, or one that still names a link, is left out.
    if (status_error || status.type() == fs::file_type::symlink) continue;
    const bool is_folder = status.type() == fs::file_type::directory;
    // Folders are kept whatever their names. Files are kept only when their extension fits the
    // mode.
    if (!is_folder && !extension_matches(mode_, path)) continue;
    kept.push_back({path, is_folder});
  }
  if (error) {
    message_ = fmt::format("Cannot read directory entry: {}", error.message());
    return;
  }
  std::stable_sort(kept.begin(), kept.end(), listing_order);
  entries_ = std::move(kept);
  dir_ = folder;
  // The listed folder replaces whatever was typed as the selection. The message is cleared only
  // after a complete scan.
  select(folder);
  message_.reset();
}

void FilePicker::select(const fs::path& path) {
  path_text_ = path_display_text(path);
  selected_ = path;
}

void FilePicker::set_path_text(std::string text) {
  // The typed text is stored unchanged, and selected_ is its path form. A relative entry stays
  // relative until accept joins it to dir_.
  selected_ = platform::path_from_utf8(text);
  path_text_ = std::move(text);
  message_.reset();
}

std::optional<fs::path> FilePicker::accept() {
  const fs::path path = selected_.is_absolute() ? selected_ : dir_ / selected_;
  const auto kind = check_path_kind(path);
  if (!kind) {
    message_ = kind.error();
    return std::nullopt;
  }
  if (!*kind) {
    // A folder is opened by listing it. On success read_dir selects it and clears the message; on
    // failure its own message stays.
    read_dir(path);
    return std::nullopt;
  }
  if (extension_matches(mode_, path)) return path;
  // An existing regular file with the wrong extension, e.g. "Choose a vq, vqc file" in OriginalRom
  // mode.
  message_ = fmt::format("Choose a {} file", file_picker_extensions(mode_));
  return std::nullopt;
}

void FilePicker::up() {
  const fs::path folder = without_trailing_separator(dir_);
  const fs::path parent = folder.parent_path();
  // At a root, parent_path returns the root itself, so the equality ends the climb. A relative
  // dir_ with no parent gives an empty path and also stops.
  if (parent.empty() || parent == folder) return;
  read_dir(parent);
}

void FilePicker::home(const EnvironmentLookup& lookup) {
  for (const std::string_view variable : {"HOME", "USERPROFILE"}) {
    // An unset or empty HOME moves on to USERPROFILE. The first non-empty one is listed even if
    // reading it fails, and then read_dir's error is the message, not the one below.
    if (const auto folder = lookup(variable); folder && !folder->empty()) {
      read_dir(*folder);
      return;
    }
  }
  message_ = "The home directory is unavailable";
}

void FilePicker::home() {
  home(platform::environment_path);
}

FilePickerResult FilePicker::finish(FilePickerResult result) {
  if (closed_) return FilePickerResult::nothing();
  // Nothing never closes, so empty frames pass through freely until the first Cancelled or Chosen.
  // After that every call returns Nothing.
  if (result.kind != FilePickerResult::Kind::Nothing) closed_ = true;
  return result;
}

}  // namespace orv2::desktop::app
