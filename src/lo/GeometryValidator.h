#pragma once

#include "kfx/geometry_management/GeometryValidator.h"

namespace lo {

class GeometryManager;

/// The geometry validator of the layout-optimisation model: the base checks, and checks that
/// every shape belongs to a zone (11001) and that the zones' adjacency matches the geometry (11002).
class GeometryValidator : public kfx::GeometryValidator {
public:
    enum Code { MissingZone = 11001, WrongAdjacency = 11002 };

    /// "missing zone", "wrong adjacency of zones", else the base text.
    QString message(int code, bool& warning) override;
    /// The base checks; when they pass, the zones; -1 when all pass, else the failing code.
    virtual int validateWithZones(GeometryManager& manager);
    /// False when a point, line or solid that needs a zone has none.
    virtual bool checkZones(GeometryManager& manager);
    /// False when a zone owning a shape at a point is missing from the point's zone's adjacency.
    virtual bool checkVertexAdjacency(GeometryManager& manager);
    /// The same for the lines and their zones.
    virtual bool checkBoundaryAdjacency(GeometryManager& manager);
    /// All of the above: -1, or the first failing code (base, 11001, 11002).
    int validateAll(GeometryManager& manager);
};

} // namespace lo
