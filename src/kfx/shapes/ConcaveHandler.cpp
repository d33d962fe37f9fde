/*
 * Holds the single splitting factory shared by all callers, and turns the internal points of a
 * split outline into nodes.
 */
#include "kfx/shapes/ConcaveHandler.h"

#include "kfx/shapes/Shape.h"

namespace kfx {

ConcaveHandler::Factory& ConcaveHandler::factory() {
    // Built on the first call, so an installer may run during static initialisation.
    static Factory installed;
    return installed;
}

void ConcaveHandler::createInternalNodes(NodeList& out, double dx, double dy, bool flag) {
    std::vector<geometry::Point> positions;
    internalPoints(positions, dx, dy);
    for (const geometry::Point& p : positions)
        out.addNode(p, flag);
}

} // namespace kfx
