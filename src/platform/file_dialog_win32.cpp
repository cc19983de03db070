/*
 * Shows the shell's open-file dialog on Windows. run_native_file_dialog sets up a single-threaded
 * COM apartment around show_dialog. show_dialog creates the dialog and gives it one filter of
 * "*.ext" patterns, the title and file-system options. It then shows the dialog modally and turns
 * the chosen item into a path. ComRef releases each interface at scope end, so every early return
 * drops what was made so far. Any failed step, cancelling included, gives none.
 */
#ifdef _WIN32

#include <windows.h>
#include <shobjidl.h>

#include "platform/file_dialog.hpp"
#include "platform/utf8_path.hpp"

namespace orv2::platform {
namespace {

// UTF-8 request text becomes the UTF-16 the shell takes, by way of path_from_utf8.
std::wstring wide(std::string_view utf8) { return path_from_utf8(utf8).wstring(); }

// Releases a COM interface when the scope ends.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  // Copies are deleted so each interface is released exactly once.
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  // The address of the held pointer, for a COM call that fills it in.
  Interface** out() { return &pointer_; }
  void** out_void() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

std::optional<std::filesystem::path> show_dialog(const FileDialogRequest& request) {
  ComRef<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                dialog.out_void()))) {
    return std::nullopt;
  }
  // The shell matches the patterns in any letter case.
  std::wstring patterns;
  for (const auto& extension : request.extensions) {
    if (!patterns.empty()) patterns += L';';
    // Patterns are joined by ';': {"vq", "ips"} gives L"*.vq;*.ips".
    patterns += L"*." + wide(extension);
  }
  const std::wstring filter_name = wide(request.filter_name);
  // The spec points into filter_name and patterns, which outlive the SetFileTypes call.
  const COMDLG_FILTERSPEC filter{filter_name.c_str(), patterns.c_str()};
  dialog->SetFileTypes(1, &filter);
  dialog->SetTitle(wide(request.title).c_str());
  FILEOPENDIALOGOPTIONS options = 0;
  if (SUCCEEDED(dialog->GetOptions(&options))) {
    // The options read back are kept, and the flags are added so that the dialog only returns
    // existing file-system paths.
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
  }
  // Cancelling is a failed Show as well.
  if (FAILED(dialog->Show(nullptr))) return std::nullopt;
  ComRef<IShellItem> item;
  if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
  PWSTR chosen = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &chosen)) || chosen == nullptr) return std::nullopt;
  // The path copies the shell's string before CoTaskMemFree frees it.
  std::filesystem::path path(chosen);
  ::CoTaskMemFree(chosen);
  return path;
}

}  // namespace

std::optional<std::filesystem::path> run_native_file_dialog(const FileDialogRequest& request) {
  // The dialog needs a single-threaded apartment on the calling (worker) thread.
  const HRESULT initialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  auto chosen = show_dialog(request);
  // Only a successful CoInitializeEx is balanced. When the thread already had another apartment
  // mode, the dialog is still tried and nothing is uninitialised.
  if (SUCCEEDED(initialised)) ::CoUninitialize();
  return chosen;
}

// Windows has no zenity lookup; this always gives none, as the header states.
std::optional<std::filesystem::path> run_zenity_file_dialog(const FileDialogRequest&, std::string_view) {
  return std::nullopt;
}

}  // namespace orv2::platform

#endif
