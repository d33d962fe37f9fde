/*
 * Runs pending Qt events at intervals and reads the stop request at each poll.
 */
#include "mpl/clp/InterfacePoller.h"

#include "kfx/app/Application.h"

#include <QCoreApplication>

namespace mpl::detail {

bool InterfacePoller::poll() {
    const auto now = std::chrono::steady_clock::now();
    if (first_ || now - last_ >= std::chrono::milliseconds(50)) {
        first_ = false;
        // Stamped before the events run, so their own time counts towards the 50 ms.
        last_ = now;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return kfx::Application::isStopRequested();
}

} // namespace mpl::detail
