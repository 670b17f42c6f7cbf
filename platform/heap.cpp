#include "platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on such systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ShareOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnLargeBlocks() {
#if defined(__GLIBC__)
  // Blocks of 1 MB and more are mapped on their own; setting the limit also stops the library from
  // raising it as large blocks are freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace platform
