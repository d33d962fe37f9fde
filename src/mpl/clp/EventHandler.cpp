/*
 * Polls the feedback first; CLP's default handling follows unless it stops.
 */
#include "mpl/clp/EventHandler.h"

namespace mpl {

int EventHandler::event(Event whichEvent) {
    if (poller_.poll())
        return 5;
    return ClpEventHandler::event(whichEvent);
}

} // namespace mpl
