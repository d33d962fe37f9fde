#pragma once

#include "kfx/shapes/Point.h"

namespace kfx {
class Line;
}

namespace ovk {

/// A crossing of a construction line with another line that snapping offers; never in the model.
class IntersectionPoint : public kfx::Point {
public:
    explicit IntersectionPoint(const geometry::Point& at) : kfx::Point(at.x(), at.y(), at.z()) {}
    kfx::Line* firstLine = nullptr;
    kfx::Line* secondLine = nullptr;
};

/// The foot of a perpendicular on a line that snapping offers; never in the model.
class PerpendicularPoint : public kfx::Point {
public:
    PerpendicularPoint(double x, double y, double z) : kfx::Point(x, y, z) {}
    kfx::Line* line = nullptr;
};

/// A snap candidate: a point and its snap kind (2 point, 4 line, 8 perpendicular, 16 grid,
/// 32 intersection).
struct SnapCandidate {
    kfx::Point* point = nullptr;
    int kind = 0;
    /// The lower, the stronger: point, intersection, grid, line, perpendicular.
    static int priority(int kind);
};

} // namespace ovk
