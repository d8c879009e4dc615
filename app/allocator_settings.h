// The allocator's settings for the whole process, set once at the very start of main (the
// manager's and the devtool's), before any thread starts.
//
// glibc's malloc raises its mmap threshold each time a large block is freed, up to 32 MiB, so
// after one call with a 10 MB argument every later large buffer comes from the heap, and freed
// heap memory in the worker threads' arenas is seldom given back: a few hundred such calls left
// the process holding more than a gigabyte. A fixed threshold keeps every block of 128 KiB or more
// in a mapping of its own, returned to the system the moment it is freed.
#pragma once

namespace tovrin::app {

// Fixes the mmap threshold at 128 KiB (which also fixes the trim threshold). Not thread-safe
// with other allocator calls; call it first.
void settle_allocator();

}  // namespace tovrin::app
