#pragma once

#include <chrono>

namespace kfx {
class Feedback;
}

namespace mpl::detail {

/// Lets a running solver keep its caller alive and hear its stop request: the feedback's
/// keepAlive is called at the first poll and then at most every 50 ms. Without a feedback a poll
/// does nothing and never stops.
class FeedbackPoller {
public:
    explicit FeedbackPoller(kfx::Feedback* feedback = nullptr) : feedback_(feedback) {}
    /// True when the feedback asks the solve to stop.
    bool poll();

private:
    kfx::Feedback* feedback_;
    std::chrono::steady_clock::time_point last_{};
    bool first_ = true;
};

} // namespace mpl::detail
