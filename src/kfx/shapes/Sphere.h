#pragma once

#include "kfx/shapes/Solid.h"

namespace kfx {

/// A ball given by a centroid point and a radius (no range check: zero and negative radii are
/// kept as given).
class Sphere : public Solid {
    KFX_OBJECT(Sphere, Solid)
public:
    Sphere();
    explicit Sphere(int prototype);
    Sphere* create() const override { return new Sphere(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    double radius() const { return radius_; }
    void setRadius(const double& radius) { radius_ = radius; }
    Point* centroidPoint() const { return pointAt(0); }
    /// Stores the centroid and observes it; a former centroid is let go of.
    void setCentroidPoint(Point* point) { setPointAt(0, point); }

    double volume() const override;
    bool reservedQuery() const override { return false; }
    int numLines() const override { return 0; }
    geometry::Point centroid() const override;
    /// The centroid plus and minus the radius on every axis (empty without a centroid).
    BoundingBox boundingBox() const override;
    /// Flags of a point: 1 inside or on, 2 outside or on, 4 on the surface (each within the
    /// tolerance), so a point on the surface gives 7; 0 without a centroid.
    using kfx::Shape::classifyPoint;
    int classifyPoint(const double& x, const double& y, const double& z) override;
    /// Flags of a segment, combined by bitwise or: 0x800 when its line touches the ball, 1 always,
    /// 2 when the line crosses the ball at both end points or strictly between them; 0 without a
    /// centroid.
    int classifySegment(const geometry::Point& p1, const geometry::Point& p2) override;
    /// The radius scales by the mean of the three factors; the centroid point moves.
    void transform(const double& tx, const double& ty, const double& tz, const double& sx, const double& sy,
                   const double& sz, const double& ax, const double& ay, const double& az) override;

private:
    kfx::XmlValues sphereValues_;
    double radius_ = 0.0;
};

} // namespace kfx
