#pragma once

#include <string>
#include <string_view>

namespace orv2::json {

// A JSON string: quotation marks, backslash and control characters escaped, the rest as UTF-8.
std::string string_literal(std::string_view text);

}  // namespace orv2::json
