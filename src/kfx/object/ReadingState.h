#pragma once

namespace kfx {

/// Whether the read running on the calling thread (ReadContext::current) is in its reading pass or
/// runs its post-read hooks, as the objects it builds and applies consult it. Outside any read
/// both are false: an object built or changed there is not being read.
class ReadingState {
public:
    static bool isReading();
    static bool isPostReadRunning();
};

} // namespace kfx
