#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/FeedbackPoller.h"

#include <ClpEventHandler.hpp>

namespace mpl {

/// CLP event handler: lets the feedback of the solve keep its caller alive and stops the solve
/// (CLP status 5) when the feedback asks. CLP's barrier asks a copy of it too.
class EventHandler : public ClpEventHandler {
public:
    explicit EventHandler(ClpSimplex* model) : ClpEventHandler(model) {}
    int event(Event whichEvent) override;
    ClpEventHandler* clone() const override { return new EventHandler(*this); }
    /// The feedback of the next solves (null: none); the next event polls it at once.
    void setFeedback(kfx::Feedback* feedback) {
        feedback_ = feedback;
        restart();
    }
    /// Makes the next event poll the feedback at once (called at the start of a solve).
    void restart() { poller_ = detail::FeedbackPoller(feedback_); }

private:
    kfx::Feedback* feedback_ = nullptr;
    detail::FeedbackPoller poller_;
};

} // namespace mpl
