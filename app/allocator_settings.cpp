/*
 * Pins glibc's mmap threshold at 131072 bytes; a refusal by mallopt is ignored.
 */
#include "app/allocator_settings.h"

#include <malloc.h>

namespace tovrin::app {

namespace {

constexpr int mmap_threshold_bytes = 128 * 1024;

}  // namespace

void settle_allocator() { (void)::mallopt(M_MMAP_THRESHOLD, mmap_threshold_bytes); }

}  // namespace tovrin::app
