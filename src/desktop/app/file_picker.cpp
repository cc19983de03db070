#include "desktop/app/file_picker.hpp"

namespace orv2::desktop::app {

FilePicker FilePicker::open(const std::filesystem::path& start, FilePickerMode mode) {
  FilePicker picker;
  picker.dir_ = start;
  picker.mode_ = mode;
  return picker;
}

}  // namespace orv2::desktop::app
