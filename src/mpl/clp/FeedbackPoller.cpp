/*
 * Spaces out the keepAlive calls, but reads the stop request at each poll.
 */
#include "mpl/clp/FeedbackPoller.h"

#include "kfxcore/Feedback.h"

namespace mpl::detail {

bool FeedbackPoller::poll() {
    if (!feedback_)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // After a call at 0 ms, a poll at 49 ms makes none.
    if (first_ || now - last_ >= std::chrono::milliseconds(50)) {
        first_ = false;
        last_ = now;
        feedback_->keepAlive();
    }
    return feedback_->isCanceled();
}

} // namespace mpl::detail
