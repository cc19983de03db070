#pragma once

// Standard output and error for a window program started from a console.

namespace orv2::platform {

// On Windows the program has no console of its own (it opens a window), so what it prints would
// be lost when it is started from a command prompt: the streams that are not redirected are
// joined to the console of the program that started it, if there is one. Elsewhere nothing to do.
void attach_parent_console();

}  // namespace orv2::platform
