#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/shapes/Shape.h"

#include <memory>

namespace kfx {

/// The model point: a shape that is at the same time a geometric point (coordinates in m). The
/// vertex of every other shape; the shapes built on it are its observers. Coordinate setters
/// store exactly and neither notify nor redraw: the caller runs update() afterwards.
class Point : public kfx::Shape, public geometry::Point {
    KFX_OBJECT(Point, kfx::Shape)
public:
    Point();
    Point(const double& x, const double& y, const double& z);
    explicit Point(const Point* other);
    explicit Point(const geometry::Point& p);
    /// The prototype constructor.
    explicit Point(int prototype);
    /// Tells the shapes still built on the point that it is gone.
    ~Point() override;
    Point* create() const override { return new Point(); }

    using geometry::Point::rotate;
    using geometry::Point::scale;
    using geometry::Point::translate;
    using kfx::Shape::rotate;
    using kfx::Shape::scale;
    using kfx::Shape::translate;
    void translate(const geometry::Vector& v) override { kfx::Shape::translate(v); }

    KFX_SHAPE_XML_OPERATIONS

    void setX(const double& v) override { geometry::Point::setX(v); }
    double x() const override { return geometry::Point::x(); }
    void setY(const double& v) override { geometry::Point::setY(v); }
    double y() const override { return geometry::Point::y(); }
    void setZ(const double& v) override { geometry::Point::setZ(v); }
    double z() const override { return geometry::Point::z(); }

    BoundingBox boundingBox() const override;
    geometry::Point centre() const override { return geometry::Point(x(), y(), z()); }
    int numPoints() const override { return 1; }
    std::vector<Point*> definingPoints() const override { return {const_cast<Point*>(this)}; }
    /// 1 off the line through a and b, 2 between them, 6 at an end, 8 on the line beyond an end.
    int classifySegment(const geometry::Point& a, const geometry::Point& b) override;
    using kfx::Shape::classifyPoint;
    /// 1 when the point coincides with (x, y, z) within the tolerance, else 2.
    int classifyPoint(const double& x, const double& y, const double& z) override;
    bool is0D() const override { return true; }
    /// Moves the point (also when called through the geometric point) and updates it.
    void transform(const double& tx, const double& ty, const double& tz, const double& sx, const double& sy,
                   const double& sz, const double& ax, const double& ay, const double& az) override;
    bool isInternal(const geometry::Point& p) override { return geometry::Point::operator==(p); }
    /// Two model points at the same coordinates are ordered by their keys.
    long long sortKey() const override { return key(); }
    double fillPointsNumber(const geometry::Vector&) override { return 1.0; }
    void createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) override;
    void createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) override {
        createInternalPoints(out, spacing, false);
    }
    QString defaultEdgeColorText() const override { return QStringLiteral("204, 204, 204, 255"); }
    bool samplePoints(std::vector<geometry::Point>& out, const geometry::Vector&) override {
        out.emplace_back(x(), y(), z());
        return true;
    }
    /// One row; more rows are refused with a diagnostic.
    void setGeometryData(const std::vector<GeometryDataRow*>& rows) override;
    std::vector<GeometryDataRow*> geometryData() override { return {new GeometryDataRow(*this)}; }

    /// The displacement the result display adds to the point (not saved).
    virtual geometry::Vector displacement();
    /// Replaces the displacement: the point moves back by the old one and on by the new one.
    virtual void setDisplacement(const geometry::Vector& d);
    /// The per-object read-only test of the coordinate rows of the property editor.
    virtual bool coordinatesReadOnly() const { return false; }

    /// Whether the point is one at which an analysis evaluates its problem; false here.
    virtual bool isCalculationPoint() const { return false; }

    /// Joins the other point into this one (see the merge rules); the shapes that became
    /// superfluous are appended to removed. False, with nothing changed, when refused.
    bool merge(Point* other, std::vector<kfx::Shape*>& removed);

private:
    kfx::XmlValues pointValues_;
    std::unique_ptr<geometry::Vector> displacement_;
};

} // namespace kfx
