#pragma once

// The settings file's messages. Users of the file know them from every earlier version of the
// program, so they keep their form:
//   invalid type: <what was found>, expected <what the field takes>
//   invalid value: <what was found>, expected <what the field takes>
//   invalid length <n>, expected <what the field takes>
//   unknown variant `<name>`, expected one of `A`, `B`, ...
//   missing field `<key>` / unknown field `<key>`, expected one of ...
//   <what went wrong> at line <l> column <c>   (for text that is not JSON)

#include "core/json/wording.hpp"

namespace orv2::desktop::settings {

const json::Wording& settings_wording();

}  // namespace orv2::desktop::settings
