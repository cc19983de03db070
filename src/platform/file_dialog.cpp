/*
 * Builds zenity's command line from a dialog request. Each extension becomes a glob in which every
 * letter is a bracket pair of its lower and upper case. All the globs follow the filter's name and
 * a " |" separator.
 */
#include "platform/file_dialog.hpp"

#include <cctype>

namespace orv2::platform {

std::string any_case_glob(std::string_view extension) {
  std::string glob = "*.";
  for (const char c : extension) {
    // The cast matters: isalpha, tolower and toupper are undefined for negative values, which a
    // plain char above 0x7F can have.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      glob += '[';
      glob += static_cast<char>(std::tolower(byte));
      glob += static_cast<char>(std::toupper(byte));
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

std::vector<std::string> zenity_arguments(const FileDialogRequest& request) {
  std::string filter = "--file-filter=" + request.filter_name + " |";
  for (const auto& extension : request.extensions) {
    filter += ' ';
    filter += any_case_glob(extension);
  }
  return {"--file-selection", "--title=" + request.title, filter};
}

}  // namespace orv2::platform
