/*
 * Implements the asset error's deep copy and its queries. The I/O alternative sits behind a unique
 * pointer, so copying clones the pointee, and copy assignment builds a full copy before
 * move-assigning it.
 */
#include "core/assets/asset_error.hpp"

namespace orv2::assets {

IoError IoError::invalid_data(std::string message) { return IoError{Kind::InvalidData, {}, std::move(message)}; }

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
  if (this != &other) *this = AssetError(other);
  return *this;
}

const std::string& AssetError::message() const {
  // The returned reference lives as long as this error holds its value unchanged.
  if (const IoError* io = this->io()) return io->message;
  if (const auto* json = std::get_if<json::JsonError>(&value_)) return json->message;
  return std::get<std::string>(value_);
}

const IoError* AssetError::io() const {
  const auto* boxed = std::get_if<std::unique_ptr<IoError>>(&value_);
  return boxed != nullptr ? boxed->get() : nullptr;
}

bool AssetError::is_not_found() const {
  const IoError* io = this->io();
  return io != nullptr && io->is_not_found();
}

}  // namespace orv2::assets
