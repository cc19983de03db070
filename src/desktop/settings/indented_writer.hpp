#pragma once

// Writes JSON text member by member in the settings file's layout: each member and element on its
// own line, two more spaces per level, "[]" for an empty array, no newline after the last bracket.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv2::desktop::settings {

class IndentedWriter {
 public:
  // Opens an object or array: as a member of the current object when `key` is given, else as the
  // next element (or the top value).
  void open_object(std::string_view key = {});
  void open_array(std::string_view key = {});
  void close_object();
  void close_array();

  void text(std::string_view key, std::string_view value);
  void boolean(std::string_view key, bool value);
  void unsigned_number(std::string_view key, std::uint64_t value);
  void float_number(std::string_view key, float value);
  void null(std::string_view key);

  const std::string& str() const { return out_; }

 private:
  // Starts the next member or element: the comma, the newline and indentation, and the key.
  void begin(std::string_view key);
  void close(char bracket);

  std::string out_;
  int depth_ = 0;
  bool first_ = true;  // nothing written yet at the current level
};

// The shortest decimal text that reads back as the same 32-bit float, always with a decimal point
// or an exponent ("800.0", "0.7", "1e-7").
std::string float_text(float value);

}  // namespace orv2::desktop::settings
