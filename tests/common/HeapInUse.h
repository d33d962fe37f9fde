#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The sanitizers allocate past the C library, which then sees none of the heap.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_UNSEEN_BY_LIBC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_UNSEEN_BY_LIBC 1
#endif
#endif

namespace vireo::test {

/// The heap in use (what the program holds of it and its large blocks), in bytes; -1 where the
/// allocator does not tell it (another C library, or the sanitizers' allocator, which the C
/// library does not see).
inline long long heapInUse() {
#if defined(__GLIBC__) && !defined(HEAP_UNSEEN_BY_LIBC)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

} // namespace vireo::test
