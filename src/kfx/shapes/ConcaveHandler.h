#pragma once

#include "geometry/Point.h"
#include "kfxcore/Exception.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kfx {

class Node;
class NodeList;

/// The split of a facet's closed outline into convex parts, with the internal points laid over
/// them. Geometry management provides the splitting; a facet owns the handler of its last split.
class ConcaveHandler {
public:
    /// One convex part: its corner positions in outline order.
    using Part = std::vector<geometry::Point>;
    /// Makes a handler for a closed outline; throws kfx::Exception for an outline it cannot take
    /// (code 1004: fewer than three distinct points; 1028: almost coincident points).
    using Factory =
        std::function<std::unique_ptr<ConcaveHandler>(const std::vector<geometry::Point>& outline)>;

    virtual ~ConcaveHandler() = default;

    /// Splits the outline; the parts stay the handler's. Throws kfx::Exception on failure (1002:
    /// too many parts, 1003: a missing boundary, other codes of its own).
    virtual const std::vector<Part>& split() = 0;
    /// The parts, split on first use.
    virtual const std::vector<Part>& parts() = 0;
    /// Appends the points inside the split outline at the spacings.
    virtual void internalPoints(std::vector<geometry::Point>& out, double dx, double dy) = 0;
    /// Appends nodes at the internal points (flagged as the node list's flag says). A handler
    /// that knows more of its nodes (side flags, area values) gives them here.
    virtual void createInternalNodes(NodeList& out, double dx, double dy, bool flag = false);
    /// Whether the straight connection between the two nodes stays inside the split outline,
    /// judged from the nodes' memberships of its parts. A node without memberships may be joined
    /// to any other, so a handler that records none answers true.
    virtual bool connectionInside(const Node& a, const Node& b) {
        (void)a;
        (void)b;
        return true;
    }
    /// Gives the node at one of the outline's corners its memberships of the parts; false when the
    /// node is at no corner. A handler that records none answers false.
    virtual bool flagNode(Node& node) {
        (void)node;
        return false;
    }
    /// Gives the nodes on the outline's edge from a to b their memberships of the parts; false when
    /// a to b is no edge. A handler that records none answers false.
    virtual bool flagSegmentNodes(const Node& a, const Node& b, const std::vector<Node*>& nodes) {
        (void)a;
        (void)b;
        (void)nodes;
        return false;
    }
    /// The first failure that connectionInside kept since the last call, if any. The parallel
    /// search calls connectionInside inside its critical section, where nothing may be thrown,
    /// and reports this after its parallel region.
    virtual std::optional<Exception> takeConnectionFailure() { return std::nullopt; }

    /// The factory that geometry management installs; empty until then.
    static Factory& factory();
};

} // namespace kfx
