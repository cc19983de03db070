/*
 * Writes the importer's output files: raw bytes and pretty-printed JSON go to files whose missing
 * parent folders are created first, and a depth-first walk deletes ".png" files below a folder.
 * Failure text either starts with the UTF-8 path that failed (write_file_with_context, used by
 * write_json_pretty and write_document) or is the system's text alone (the bare writers).
 * pretty_json_text serializes before any folder is made, so a serializer failure leaves the disk
 * untouched. write_document joins the output folder with a document's UTF-8 relative path and its
 * own ending. Serializer exceptions are caught and returned as text.
 */
#include "extract/output_files.hpp"

#include <vector>

#include <fmt/format.h>

#include "extract/documents.hpp"
#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace orv2::extract {
namespace {

// Both parts of every contextual failure come from here: the path through display_path, then ": ",
// then the error_code's message. The tests match this prefix exactly.
std::unexpected<std::string> failure_at(const std::filesystem::path& path, std::error_code error) {
  return std::unexpected(fmt::format("{}: {}", display_path(path), error.message()));
}

}  // namespace

std::string display_path(const std::filesystem::path& path) {
  return platform::path_to_utf8(path);
}

std::expected<void, std::string> write_file_with_context(const std::filesystem::path& file,
                                                         std::span<const std::uint8_t> bytes) {
  // A bare file name has an empty parent, so the folder step is skipped and only the write itself
  // can fail.
  if (const auto parent = file.parent_path(); !parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return failure_at(parent, error);
  }
  if (const auto error = platform::write_whole_file(file, bytes)) return failure_at(file, error);
  return {};
}

std::expected<void, std::string> write_file_bare(const std::filesystem::path& file,
                                                 std::span<const std::uint8_t> bytes) {
  if (const auto parent = file.parent_path(); !parent.empty()) {
    // Going through create_folder_bare keeps the folder failure free of any path, and its result
    // is returned as it is.
    if (auto made = create_folder_bare(parent); !made) return made;
  }
  if (const auto error = platform::write_whole_file(file, bytes)) return std::unexpected(error.message());
  return {};
}

std::expected<void, std::string> create_folder_bare(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(error.message());
  return {};
}

std::span<const std::uint8_t> text_bytes(std::string_view text) {
  // The span views the string's own storage, so the text must outlive it. write_json_pretty keeps
  // *text alive across the whole write.
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::expected<std::string, std::string> pretty_json_text(const json::Value& document, DocumentEnd end) {
  std::string text;
  try {
    // Two-space indent. nlohmann reports bytes that are not UTF-8 by throwing, and that exception
    // is turned into the error text here.
    text = document.dump(2);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
  if (end == DocumentEnd::LineFeed) text += '\n';
  return text;
}

std::expected<void, std::string> write_json_pretty(const std::filesystem::path& file,
                                                   const json::Value& document, DocumentEnd end) {
  const auto text = pretty_json_text(document, end);
  if (!text) return std::unexpected(text.error());
  return write_file_with_context(file, text_bytes(*text));
}

std::expected<void, std::string> write_document(const std::filesystem::path& output_folder,
                                                const DocumentFile& file, const json::Value& document) {
  return write_json_pretty(output_folder / platform::path_from_utf8(file.path), document, file.end);
}

std::expected<void, std::string> prune_png_files(const std::filesystem::path& folder) {
  std::error_code error;
  // With an error_code, is_directory gives false for a missing path, for a file and for a path
  // that cannot be examined, so all three count as success.
  if (!std::filesystem::is_directory(folder, error)) return {};

  // Folders wait on an explicit stack and are listed one at a time, so the walk is depth-first.
  // Each entry's link check happens before anything descends into it.
  std::vector<std::filesystem::path> folders{folder};
  while (!folders.empty()) {
    const std::filesystem::path current = std::move(folders.back());
    folders.pop_back();
    std::filesystem::directory_iterator entries(current, error);
    if (error) return std::unexpected(error.message());
    // increment(error) reports a listing failure through error instead of throwing, and the check
    // after the loop returns it.
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
      const std::filesystem::path& path = entries->path();
      // Links are tested first and skipped whole. A link to a folder is never pushed, and a link
      // whose name ends in .png is never removed. A failure of the link test itself ends the
      // prune.
      const auto link = platform::is_link(path);
      if (!link) return std::unexpected(link.error().message());
      if (*link) continue;
      const bool is_folder = entries->is_directory(error);
      if (error) return std::unexpected(error.message());
      if (is_folder) {
        folders.push_back(path);
      } else if (path.extension().u8string() == u8".png") {
        std::filesystem::remove(path, error);
        if (error) return std::unexpected(error.message());
      }
    }
    if (error) return std::unexpected(error.message());  // the listing ended on a failure
  }
  return {};
}

}  // namespace orv2::extract
