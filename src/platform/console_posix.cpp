/*
 * Outside Windows the standard streams need no joining, so this does nothing.
 */
#ifndef _WIN32

#include "platform/console.hpp"

namespace orv2::platform {

void attach_parent_console() {}

}  // namespace orv2::platform

#endif
