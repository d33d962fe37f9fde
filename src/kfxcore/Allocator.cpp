#include "kfxcore/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kfx {

void tuneAllocator() {
#if defined(__GLIBC__)
    // Setting any of these also ends glibc's own adjustment of the thresholds as blocks are
    // freed, so that the behaviour does not depend on the order of the first allocations.
    constexpr int mmapThreshold = 32 << 20;
    constexpr int trimThreshold = 128 << 20;
    constexpr int topPad = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    mallopt(M_TOP_PAD, topPad);
#endif
}

} // namespace kfx
