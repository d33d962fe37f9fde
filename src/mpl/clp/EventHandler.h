#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/InterfacePoller.h"

#include <ClpEventHandler.hpp>

namespace mpl {

/// CLP event handler: processes pending interface events and stops the solve (CLP status 5)
/// when the user asks.
class EventHandler : public ClpEventHandler {
public:
    explicit EventHandler(ClpSimplex* model) : ClpEventHandler(model) {}
    int event(Event whichEvent) override;
    ClpEventHandler* clone() const override { return new EventHandler(*this); }
    /// Makes the next event process interface events at once (called at the start of a solve).
    void restart() { poller_ = detail::InterfacePoller(); }

private:
    detail::InterfacePoller poller_;
};

} // namespace mpl
