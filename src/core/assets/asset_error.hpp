#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <variant>

#include "core/json/document.hpp"

namespace orv2::assets {

// An I/O failure: a file system error passed on unchanged, or one made by the loader with the
// kind invalid data and a text of its own.
struct IoError {
  enum class Kind { NotFound, InvalidData, Other };

  Kind kind = Kind::Other;
  std::error_code code;  // the system's own code, when the failure came from the system
  std::string message;   // the system's text, or exactly the loader's text

  static IoError invalid_data(std::string message);
  bool is_not_found() const { return kind == Kind::NotFound; }
  bool is_invalid_data() const { return kind == Kind::InvalidData; }
};

// The error of an asset load: an I/O error, a document that does not read as its record, or
// a plain message text. Its message is the message of what it holds, with nothing added.
class AssetError {
 public:
  AssetError(IoError error) : value_(std::make_unique<IoError>(std::move(error))) {}
  AssetError(json::JsonError error) : value_(std::move(error)) {}
  explicit AssetError(std::string message) : value_(std::move(message)) {}

  AssetError(const AssetError& other);
  AssetError& operator=(const AssetError& other);
  AssetError(AssetError&&) noexcept = default;
  AssetError& operator=(AssetError&&) noexcept = default;

  const std::string& message() const;
  // The I/O error held, or null.
  const IoError* io() const;
  bool is_not_found() const;

 private:
  std::variant<std::unique_ptr<IoError>, json::JsonError, std::string> value_;
};

}  // namespace orv2::assets
