// Large blocks of memory go back to the system when they are freed.
#pragma once

namespace platform {

// The C library of Linux keeps a freed block of up to 32 MB in its heap, resident, once it has
// seen blocks that large freed: a run that frees a directory's listing and then writes its file
// holds both in memory. Fixing the limit where blocks get a mapping of their own keeps the
// resident memory at what is in use. Elsewhere nothing changes.
void ReturnLargeBlocks();

}  // namespace platform
