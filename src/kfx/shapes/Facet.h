#pragma once

#include "kfx/shapes/Shape.h"

#include <vector>

namespace kfx {

class Line;
class Point;

/// The plane shape of the model, bounded by a list of points and a list of lines it does not
/// own; it observes each of them. This holds what the point and line classes rely on; the
/// facet families of the model derive from it. The view thickness is kept in the model.
class Facet : public kfx::Shape {
    KFX_OBJECT(Facet, kfx::Shape)
public:
    Facet();
    explicit Facet(int prototype);
    ~Facet() override;
    Facet* create() const override { return new Facet(); }

    KFX_SHAPE_XML_OPERATIONS

    bool is2D() const override { return true; }
    int numPoints() const override { return static_cast<int>(points_.size()); }
    std::vector<Point*> definingPoints() const override;
    BoundingBox boundingBox() const override;
    void forgetShape(kfx::Shape* gone) override;

    /// Appends a point or a line and observes it.
    void addPoint(Point* point);
    void addLine(Line* line);
    /// The point of an index; an index past the end gives point 0 (null when there is none).
    virtual Point* point(int index) const;
    int pointIndex(const Point* point) const;
    virtual int numLines() const { return static_cast<int>(lines_.size()); }
    virtual Line* line(int index) const;
    int lineIndex(const Line* line) const;
    /// Signed area of the point polygon in the xy plane; negative when it runs clockwise.
    virtual double signedArea() const;
    bool isAntiClockwise() const { return signedArea() > 0; }
    /// After line was split at the point (line now ends there, newLine runs on), the point and
    /// the new line follow line in the lists.
    virtual void splitLine(Line* line, Point* at, Line* newLine);
    void replaceLine(Line* old, Line* replacement);
    void removePointAndLine(Point* point, Line* line);
    void replacePoint(Point* old, Point* replacement) override;

    /// The thickness of the facet's view (m) and its factor.
    double thickness() const { return thickness_; }
    void setThickness(const double& thickness);
    double thicknessFactor() const { return thicknessFactor_; }
    void setThicknessFactor(const double& factor);
    virtual double defaultThickness() const { return 2500.0; }
    virtual double defaultThicknessFactor() const { return 1.0; }

private:
    std::map<QString, QString> facetValues_;
    std::vector<Point*> points_;
    std::vector<Line*> lines_;
    double thickness_ = 2500.0;
    double thicknessFactor_ = 1.0;
};

/// The family of solids (kept in a part's "solids").
class Solid : public kfx::Shape {
    KFX_OBJECT(Solid, kfx::Shape)
public:
    Solid() = default;
    explicit Solid(int prototype) : kfx::Shape(prototype) {}
    Solid* create() const override { return new Solid(); }
    bool is3D() const override { return true; }
    /// The centre of the solid and its radius, from which a bounding box can be made.
    virtual geometry::Point centroid() const { return centre(); }
    virtual double radius() const { return 0.0; }
};

/// Extends the box by a solid's centroid plus and minus its radius on every axis.
void addSolid(BoundingBox& box, const Solid& solid);

} // namespace kfx
