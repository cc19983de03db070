#pragma once

// The in-app file browser's state and navigation, without its window: the folder listed, its
// folders and matching files, the selection and the path field, and the message shown in red.
// Every file-system failure becomes the message and leaves the browser usable.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv2::desktop::app {

// What the browser picks.
enum class FilePickerMode : std::uint8_t { OriginalRom, VividFile };

std::string_view file_picker_title(FilePickerMode mode);
std::string_view file_picker_hint(FilePickerMode mode);
// The allowed extensions joined by ", ": "vq, vqc" or "vq, vqc, ips".
std::string_view file_picker_extensions(FilePickerMode mode);

// Whether the path's extension is one of the mode's, compared without regard to ASCII case. A
// path without an extension, or whose extension is not valid text, never matches.
bool extension_matches(FilePickerMode mode, const std::filesystem::path& path);

// A file (true) or a folder (false), following links; else the text to show.
std::expected<bool, std::string> check_path_kind(const std::filesystem::path& path);

// A path as text to show: UTF-8, with what is not valid text replaced.
std::string path_display_text(const std::filesystem::path& path);

// One row of the list.
struct FilePickerEntry {
  std::filesystem::path path;
  bool is_folder = false;

  friend bool operator==(const FilePickerEntry&, const FilePickerEntry&) = default;
};

// Reads an environment variable as a path; none when unset or empty.
using EnvironmentLookup = std::function<std::optional<std::filesystem::path>(std::string_view)>;

// What one frame of the browser gave.
struct FilePickerResult {
  enum class Kind : std::uint8_t { Nothing, Cancelled, Chosen };
  Kind kind = Kind::Nothing;
  std::filesystem::path path;  // the chosen file

  static FilePickerResult nothing() { return {}; }
  static FilePickerResult cancelled() { return {Kind::Cancelled, {}}; }
  static FilePickerResult chosen(std::filesystem::path path) { return {Kind::Chosen, std::move(path)}; }
};

class FilePicker {
 public:
  // A browser started at `start` (joined to the process's current folder when relative): a file
  // is selected in its folder, a folder is listed, anything else is selected with its error
  // shown over the current folder's listing.
  static FilePicker open(const std::filesystem::path& start, FilePickerMode mode);
  // The same with the current folder given; none stands for a current folder that cannot be
  // determined, which starts at the root.
  static FilePicker open(const std::filesystem::path& start, FilePickerMode mode,
                         const std::optional<std::filesystem::path>& current_dir);

  // Lists the folder's subfolders and matching files and makes it current. On a failure only the
  // message changes: the previous folder and its entries stay.
  void read_dir(const std::filesystem::path& folder);
  // Makes the path the selection and the path field's text.
  void select(const std::filesystem::path& path);
  // The user edited the path field: its text is the selection and the message goes.
  void set_path_text(std::string text);
  // Opens the selection (relative to the current folder): a folder is listed, a matching file is
  // the result; anything else becomes the message.
  std::optional<std::filesystem::path> accept();

  // The parent folder, when the current one has one.
  void up();
  // The folder named by HOME, else by USERPROFILE.
  void home(const EnvironmentLookup& lookup);
  void home();
  void refresh() { read_dir(dir_); }

  // Reports a result once: a closed browser reports nothing after it.
  FilePickerResult finish(FilePickerResult result);

  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<FilePickerEntry>& entries() const { return entries_; }
  const std::filesystem::path& selected() const { return selected_; }
  const std::string& path_text() const { return path_text_; }
  const std::optional<std::string>& message() const { return message_; }
  FilePickerMode mode() const { return mode_; }
  bool closed() const { return closed_; }

 private:
  FilePicker(std::filesystem::path dir, FilePickerMode mode);

  std::filesystem::path dir_;             // the folder listed
  std::vector<FilePickerEntry> entries_;  // folders, then files, each by name's bytes
  std::filesystem::path selected_;        // the selected entry or the typed path
  std::string path_text_;                 // the path field's text
  std::optional<std::string> message_;    // shown in light red: an error or a hint
  FilePickerMode mode_ = FilePickerMode::OriginalRom;
  bool closed_ = false;  // a result was reported
};

}  // namespace orv2::desktop::app
