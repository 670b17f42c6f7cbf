// The fixed run over the nine anim types.
#pragma once

namespace driver {

// Runs the tool in the current directory; returns the exit status (0, or -1 on failure).
int Run();

}  // namespace driver
