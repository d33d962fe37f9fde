#pragma once

namespace kfx {

class Facet;
class NodeList;
class Shape;

/// The split of a concave facet into convex parts, made and owned by the facet. Opaque here.
class ConcaveHandler;

/// What regions ask of the concave handlers of facets. The layer that splits concave facets
/// registers its implementation; without one, no facet has a handler and nothing is rebuilt.
class ConcaveHandlers {
public:
    virtual ~ConcaveHandlers() = default;
    /// The handler of a shape: null for a shape that is no facet and for a facet without one.
    virtual ConcaveHandler* handlerOf(Shape& shape) = 0;
    /// Lets the facet rebuild its handler from its own points; the split's exceptions pass.
    virtual void rebuild(Facet& facet) = 0;
    /// Appends the nodes inside the handler's outline at the spacings sx, sy (m).
    virtual void createInternalNodes(ConcaveHandler& handler, NodeList& nodes, double sx, double sy) = 0;

    /// The registered implementation, or null.
    static ConcaveHandlers* current();
    /// Registers an implementation (not owned); null removes it.
    static void setCurrent(ConcaveHandlers* handlers);
};

} // namespace kfx
