#pragma once

namespace kfx {

/// Sets the C library's allocator up for the solve's pattern of use: each pass builds and frees
/// the same large arrays (the program's columns, the solver's factors and work vectors) again and
/// again. By default the allocator hands every block of more than a few hundred kilobytes back to
/// the system when it is freed, so the next pass faults the same pages in anew; on a virtual
/// machine that fault costs more than filling the page. Blocks up to 32 MB are then served from
/// the heap, and up to 128 MB of freed memory at its top is kept for reuse (the peak resident
/// memory of a solve stays within a few MB of what it was). Call it first thing in main, before any thread
/// starts; it does nothing where the C library is not glibc.
void tuneAllocator();

} // namespace kfx
