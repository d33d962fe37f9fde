#pragma once

namespace kfx {

/// Whether a project file is being read, as the objects being read consult it: reading from the
/// start of reading a file's elements until its apply and override passes end, post-read while
/// its post-read hooks run. The project's reading passes set both (Project::setReading and
/// Project::setPostReadRunning answer and set the same flags).
class ReadingState {
public:
    static bool isReading() { return reading; }
    static bool isPostReadRunning() { return postReadRunning; }

    // Per thread: a read on another thread neither sets nor clears them.
    static inline thread_local bool reading = false;
    static inline thread_local bool postReadRunning = false;
};

} // namespace kfx
