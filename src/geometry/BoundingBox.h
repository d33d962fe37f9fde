#pragma once

#include "geometry/Point.h"

namespace kfx {

/// Axis-aligned box value. The empty box holds the inverted limits (minima 1e30, maxima -1e30),
/// so that adding anything to it gives that thing's extent.
class BoundingBox {
public:
    /// The empty box.
    BoundingBox() = default;
    /// Stores the six values unchanged, without any check.
    BoundingBox(const double& minX, const double& minY, const double& minZ, const double& maxX,
                const double& maxY, const double& maxZ)
        : minX_(minX), minY_(minY), minZ_(minZ), maxX_(maxX), maxY_(maxY), maxZ_(maxZ) {}

    /// Back to the empty box.
    void reset() { *this = BoundingBox(); }
    /// Extends the box to hold the point (read through its virtual getters).
    void addPoint(const geometry::Point& p);
    /// Extends the box to hold the other box; an empty box changes nothing.
    void addBox(const BoundingBox& other);
    /// Extends the box by a ball: centre minus and plus the radius on every axis.
    void addBall(const geometry::Point& centre, const double& radius);

    double width() const { return maxX_ - minX_; }
    double height() const { return maxY_ - minY_; }
    /// All six fields still hold their exact empty values.
    bool isEmpty() const;
    /// All six fields are finite numbers strictly between -1e30 and 1e30.
    bool isValid() const;

    double minX() const { return minX_; }
    double minY() const { return minY_; }
    double minZ() const { return minZ_; }
    double maxX() const { return maxX_; }
    double maxY() const { return maxY_; }
    double maxZ() const { return maxZ_; }
    void setMinX(const double& v) { minX_ = v; }
    void setMinY(const double& v) { minY_ = v; }
    void setMinZ(const double& v) { minZ_ = v; }
    void setMaxX(const double& v) { maxX_ = v; }
    void setMaxY(const double& v) { maxY_ = v; }
    void setMaxZ(const double& v) { maxZ_ = v; }

private:
    double minX_ = 1e30;
    double minY_ = 1e30;
    double minZ_ = 1e30;
    double maxX_ = -1e30;
    double maxY_ = -1e30;
    double maxZ_ = -1e30;
};

} // namespace kfx
