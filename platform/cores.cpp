/*
 * Counts the processors set in the process's affinity mask, with 1 as the fallback.
 */
#include "platform/cores.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <bitset>

namespace platform {

int UsableCores() {
#ifdef _WIN32
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  // A mask of 0xB, for example, gives 3.
  return static_cast<int>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  // Also fails when the kernel's mask outgrows cpu_set_t.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
#endif
}

}  // namespace platform
