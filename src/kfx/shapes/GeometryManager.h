#pragma once

#include <memory>

namespace kfx {

class Object;
class Point;
class StraightLine;

/// What the facets and polygons need of the geometry manager: announcing a new object, finding a
/// model point at a position and splitting a model line at a point. The geometry-management layer
/// installs its own manager; without one, the base answers from the current project's parts.
class GeometryManager {
public:
    virtual ~GeometryManager() = default;

    /// The installed manager, or the base manager when none is installed.
    static GeometryManager& instance();
    /// Installs a manager (null restores the base); the previous one is returned to the caller.
    static std::unique_ptr<GeometryManager> install(std::unique_ptr<GeometryManager> manager);

    /// A new object joins the model. The base does nothing.
    virtual void addObject(Object* object);
    /// The first point of the current project's parts at the position (tolerant), other than
    /// excluded; null when none.
    virtual Point* findPointAt(double x, double y, double z, const Point* excluded);
    /// Splits the straight line at the point on it; the new line joins the container that holds
    /// the line. False when the point is not inside the line.
    virtual bool splitLineAt(StraightLine* line, Point* at);
};

} // namespace kfx
