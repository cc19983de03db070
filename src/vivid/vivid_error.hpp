#pragma once

// The one error of the colour edition's package. Its message is what the user sees in the colour
// edition's status line.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace orv2::vivid {

class VividError {
 public:
  // The given image is not the supported colour image: its size or its digest differs.
  struct UnsupportedRom {
    std::string sha256;  // digest of the bytes given, 64 lower-case hexadecimal digits
    std::size_t len;     // their count
    friend bool operator==(const UnsupportedRom&, const UnsupportedRom&) = default;
  };
  // A fixed range of the image (file offset and byte count) lies beyond its end.
  struct RangeOutsideRom {
    std::size_t start;
    std::size_t len;
    friend bool operator==(const RangeOutsideRom&, const RangeOutsideRom&) = default;
  };
  // A banked address that is outside the bank window, does not fit in it, or names a bank that
  // is not carried.
  struct InvalidPointer {
    std::uint16_t addr;
    std::uint8_t bank;
    friend bool operator==(const InvalidPointer&, const InvalidPointer&) = default;
  };
  // The bundle, its JSON text, the cache key, a cache file or the base-asset folder breaks a rule.
  struct InvalidBundle {
    std::string message;
    friend bool operator==(const InvalidBundle&, const InvalidBundle&) = default;
  };
  // The IPS patch breaks a rule.
  struct InvalidPatch {
    std::string message;
    friend bool operator==(const InvalidPatch&, const InvalidPatch&) = default;
  };
  // The job's cancel flag was set.
  struct Cancelled {
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
  };
  // A file-system call failed; the text is the file layer's own.
  struct Io {
    std::string message;
    friend bool operator==(const Io&, const Io&) = default;
  };

  using Value = std::variant<UnsupportedRom, RangeOutsideRom, InvalidPointer, InvalidBundle, InvalidPatch,
                             Cancelled, Io>;

  VividError(UnsupportedRom e) : value_(std::move(e)) {}
  VividError(RangeOutsideRom e) : value_(e) {}
  VividError(InvalidPointer e) : value_(e) {}
  VividError(InvalidBundle e) : value_(std::move(e)) {}
  VividError(InvalidPatch e) : value_(std::move(e)) {}
  VividError(Cancelled e) : value_(e) {}
  VividError(Io e) : value_(std::move(e)) {}

  static VividError invalid_bundle(std::string_view message) { return InvalidBundle{std::string(message)}; }
  static VividError invalid_patch(std::string_view message) { return InvalidPatch{std::string(message)}; }
  // The text the file layer gives the failure, including any system error number it appends.
  static VividError from_io(std::error_code error) { return Io{error.message()}; }

  const Value& value() const { return value_; }
  template <class Variant>
  const Variant* get_if() const {
    return std::get_if<Variant>(&value_);
  }

  // The display text.
  std::string message() const;

  friend bool operator==(const VividError&, const VividError&) = default;

 private:
  Value value_;
};

template <class T>
using VividResult = std::expected<T, VividError>;

}  // namespace orv2::vivid
