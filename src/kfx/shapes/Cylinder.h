#pragma once

#include "kfx/shapes/Solid.h"

namespace kfx {

/// A circular cylinder given by its centroid point (half-way along its height), a radius and a
/// height, standing along z. No range check: zero and negative values are kept as given.
class Cylinder : public Solid {
    KFX_OBJECT(Cylinder, Solid)
public:
    Cylinder();
    explicit Cylinder(int prototype);
    Cylinder* create() const override { return new Cylinder(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    double radius() const { return radius_; }
    void setRadius(const double& radius) { radius_ = radius; }
    double height() const { return height_; }
    void setHeight(const double& height) { height_ = height; }
    Point* centroidPoint() const { return pointAt(0); }
    /// Stores the centroid and observes it; a former centroid is let go of.
    void setCentroidPoint(Point* point) { setPointAt(0, point); }

    double volume() const override;
    bool reservedQuery() const override { return false; }
    int numLines() const override { return 0; }
    geometry::Point centroid() const override;
    /// The radius to each side across the axis and half the height along it (empty without a
    /// centroid).
    BoundingBox boundingBox() const override;
    /// No position codes: every flag set.
    using kfx::Shape::classifyPoint;
    int classifyPoint(const double&, const double&, const double&) override { return -1; }
    int classifySegment(const geometry::Point&, const geometry::Point&) override { return -1; }
    /// The centroid point moves; the radius scales by the mean of the x and y factors and the
    /// height by the z factor.
    void transform(const double& tx, const double& ty, const double& tz, const double& sx, const double& sy,
                   const double& sz, const double& ax, const double& ay, const double& az) override;

private:
    kfx::XmlValues cylinderValues_;
    double radius_ = 0.0;
    double height_ = 0.0;
};

} // namespace kfx
