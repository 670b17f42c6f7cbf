// How many cores the process may run on.
#pragma once

namespace platform {

// The processors that the process's affinity allows (taskset, a job object's limit), at least 1.
int UsableCores();

}  // namespace platform
