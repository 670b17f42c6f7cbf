// How the run's threads share the memory they allocate, and when it goes back to the system.
#pragma once

namespace platform {

// Makes every thread allocate from one heap, so that memory one thread frees is there for the
// others to reuse; call it before the first thread starts. Where the C library gives each thread
// a heap of its own (glibc), a directory listing made on a thread and freed on the main one stays
// in the listing thread's heap, and the write that follows takes new memory (a million anims in
// one directory: 160 MB at the peak against 138 MB). Elsewhere there is one heap already.
void ShareOneHeap();

// The C library of Linux keeps a freed block of up to 32 MB in its heap, resident, once it has
// seen blocks that large freed: a run that frees a directory's listing and then writes its file
// holds both in memory. Fixing the limit where blocks get a mapping of their own keeps the
// resident memory at what is in use. Elsewhere nothing changes.
void ReturnLargeBlocks();

}  // namespace platform
