/*
 * Error values for asset loading. IoError pairs a std::error_code with its text, and AssetError
 * holds one of three alternatives: a boxed IoError, a json::JsonError or a plain message. Because
 * the IoError sits behind a std::unique_ptr, copying has to rebuild that box by hand. The
 * accessors pick the text or the I/O details from whichever alternative is held.
 */
#include "runtime/asset_error.hpp"

#include "platform/file.hpp"

namespace orv2 {

IoError IoError::from_system(std::error_code code) { return IoError{code, code.message()}; }

IoError IoError::invalid_data(std::string message) {
  // This code is the marker for bad data, and is_invalid_data checks for exactly this code, so a
  // system error carrying the same code also counts as invalid data.
  return IoError{std::make_error_code(std::errc::illegal_byte_sequence), std::move(message)};
}

bool IoError::is_not_found() const { return platform::is_not_found(code); }

bool IoError::is_invalid_data() const { return code == std::errc::illegal_byte_sequence; }

// A std::unique_ptr cannot be copied, so the boxed IoError is cloned into a new box; the other two
// alternatives are copied by value.
AssetError::AssetError(const AssetError& other) {
  if (const IoError* io = other.io()) {
    value_ = std::make_unique<IoError>(*io);
  } else if (const auto* json = std::get_if<json::JsonError>(&other.value_)) {
    value_ = *json;
  } else {
    value_ = std::get<std::string>(other.value_);
  }
}

AssetError& AssetError::operator=(const AssetError& other) {
  // Reuses the copy constructor's deep copy instead of copying the variant directly.
  if (this != &other) *this = AssetError(other);
  return *this;
}

const std::string& AssetError::message() const {
  if (const IoError* io = this->io()) return io->message;
  if (const auto* json = std::get_if<json::JsonError>(&value_)) return json->message;
  return std::get<std::string>(value_);
}

const IoError* AssetError::io() const {
  const auto* boxed = std::get_if<std::unique_ptr<IoError>>(&value_);
  return boxed != nullptr ? boxed->get() : nullptr;
}

// False for JSON and text errors, since only an IoError can mean a missing file.
bool AssetError::is_not_found() const {
  const IoError* io = this->io();
  return io != nullptr && io->is_not_found();
}

}  // namespace orv2
