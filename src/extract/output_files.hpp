#pragma once

// How the importer puts files into its output folder: raw files and pretty JSON documents written
// directly (the installation's staging folder makes the whole import appear at once), and the
// removal of picture files at the end of a run. Nothing here prints.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace orv2::extract {

// Creates the parent folder with its missing ancestors, then creates or replaces the file with
// the bytes. Failures: "{folder}: {system text}", "{file}: {system text}".
std::expected<void, std::string> write_file_with_context(const std::filesystem::path& file,
                                                         std::span<const std::uint8_t> bytes);

// The same write for the steps whose failures carry the system's text alone, without a path.
std::expected<void, std::string> write_file_bare(const std::filesystem::path& file,
                                                 std::span<const std::uint8_t> bytes);

// Creates a folder with its missing ancestors; a failure gives the system's text alone.
std::expected<void, std::string> create_folder_bare(const std::filesystem::path& folder);

// The bytes of a text, for the writers.
std::span<const std::uint8_t> text_bytes(std::string_view text);

// How a document's text ends: at its closing bracket, or with one line feed after it.
enum class DocumentEnd { Bracket, LineFeed };

// The pretty text: two-space indent, each member and each list element on its own line, keys in
// the tree's order. Fails with the serializer's text (text that is not UTF-8).
std::expected<std::string, std::string> pretty_json_text(const json::Value& document, DocumentEnd end);

// Serializes first (a failure touches no file), then writes with write_file_with_context.
std::expected<void, std::string> write_json_pretty(const std::filesystem::path& file,
                                                   const json::Value& document, DocumentEnd end);

// Removes every file below `folder` whose extension is exactly "png" (letter case counts). Links
// are left alone and never followed, so nothing outside the folder is touched. A folder that
// cannot be examined is success; a listing or removal that fails gives the system's text.
std::expected<void, std::string> prune_png_files(const std::filesystem::path& folder);

// A path as the messages show it, UTF-8.
std::string display_path(const std::filesystem::path& path);

}  // namespace orv2::extract
