#pragma once

#include <chrono>

namespace mpl::detail {

/// Keeps the interface alive during a solve and reports the user's stop request. Pending
/// toolkit events are processed at the first poll and then at most every 50 ms, and only when
/// a toolkit application object exists.
class InterfacePoller {
public:
    /// True when the user asked the solve to stop.
    bool poll();

private:
    std::chrono::steady_clock::time_point last_{};
    bool first_ = true;
};

} // namespace mpl::detail
