#pragma once

// The field wording: the messages of the settings file, whose users know them from every earlier
// version of the program, and of the colour edition's documents, which share them:
//   invalid type: <what was found>, expected <what the field takes>
//   invalid value: <what was found>, expected <what the field takes>
//   invalid length <n>, expected <what the field takes>
//   unknown variant `<name>`, expected one of `A`, `B`, ...
//   missing field `<key>` / unknown field `<key>`, expected one of ... / duplicate field `<key>`
//   <what went wrong> at line <l> column <c>   (for text that is not JSON)

#include "core/json/wording.hpp"

namespace orv2::json {

const Wording& field_wording();

}  // namespace orv2::json
