#pragma once

#include "kfx/shapes/Facet.h"

namespace kfx {

/// A facet given by a centre point and a radius. Its point and line lists stay empty; it
/// observes its centre, which it refers to and does not own.
class Circle : public Facet {
    KFX_OBJECT(Circle, Facet)
public:
    Circle();
    explicit Circle(int prototype);
    ~Circle() override;
    Circle* create() const override { return new Circle(); }

    /// Refused while held or observed; otherwise leaves its parent and its centre, which goes
    /// too when nothing else uses it.
    void remove() override;
    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    void addObserver() override;
    void detachFromPointsAndLines() override;
    void forgetShape(kfx::Shape* gone) override;

    double radius() const { return radius_; }
    void setRadius(const double& radius) { radius_ = radius; }
    Point* centroidPoint() const { return centre_; }
    /// Stores the centre and observes it; a former centre is let go of.
    void setCentroidPoint(Point* point);

    int numPoints() const override { return 1; }
    int numLines() const override { return 0; }
    std::vector<Point*> definingPoints() const override { return {}; }
    /// The centre plus and minus the radius on every axis (empty without a centre).
    BoundingBox boundingBox() const override;
    geometry::Point centroid() const;
    geometry::Point centre() const override { return centroid(); }
    /// pi r squared: a circle is never taken as clockwise.
    double signedArea() const override;
    bool is2d() const { return true; }
    /// Strictly within the radius of the centre.
    bool isInternal(const geometry::Point& p) override;
    int classifySegment(const geometry::Point&, const geometry::Point&) override { return -1; }
    using kfx::Shape::classifyPoint;
    int classifyPoint(const double&, const double&, const double&) override { return -1; }
    /// A circle keeps its place and size.
    void transform(const double&, const double&, const double&, const double&, const double&, const double&,
                   const double&, const double&, const double&) override {}

private:
    kfx::XmlValues circleValues_;
    Point* centre_ = nullptr;
    double radius_ = 0.0;
};

} // namespace kfx
