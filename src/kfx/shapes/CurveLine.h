#pragma once

#include "kfx/shapes/Line.h"

#include <memory>
#include <vector>

namespace kfx {

/// A line through two or three model points: with two the chord; with three (first, control,
/// last) the circular arc from the first to the last point whose circle is tangent at the last
/// point to the line towards the control point. Its order is the number of points less one; the
/// circle operations answer only for order 2 (1e30 or 0 otherwise). The points it holds as
/// children are written inside its element in order.
class CurveLine : public Line {
    KFX_OBJECT(CurveLine, Line)
public:
    CurveLine();
    /// A curve line through the points (third may be null: a chord), which become its children
    /// unless they have a parent already.
    CurveLine(Point* first, Point* second, Point* third);
    explicit CurveLine(int prototype);
    ~CurveLine() override;
    CurveLine* create() const override { return new CurveLine(); }

    void remove() override;
    void removeChild(Object* child) override;
    void forgetShape(kfx::Shape* gone) override;
    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    BoundingBox boundingBox() const override;
    /// The circle centre for order 2, (1e30, 1e30, 1e30) otherwise.
    geometry::Point centre() const override;
    int numPoints() const override { return static_cast<int>(pointList_.size()); }
    std::vector<Point*> definingPoints() const override;
    int classifySegment(const geometry::Point& p, const geometry::Point& q) override;
    using kfx::Shape::classifyPoint;
    int classifyPoint(const double& x, const double& y, const double& z) override;
    QString defaultColorText() const override { return QStringLiteral("51, 77, 51, 255"); }
    QString defaultSelectColorText() const override { return QStringLiteral("153, 25, 25, 255"); }
    QString defaultEdgeColorText() const override { return QStringLiteral("204, 204, 204, 255"); }
    void replacePoint(Point* old, Point* replacement) override;

    int check(const Line*, geometry::Point&) override { return 0; }
    /// Two points or more.
    bool isDefined() const override { return pointList_.size() >= 2; }
    bool copyInto(Line* other) override { return copyInto(other, 0.0); }
    /// Gives the other curve line the offset copy (first, control, last moved by the distance
    /// away from the centre), as new points that become its children.
    bool copyInto(Line* other, double offset);
    int numIntervals() const override { return static_cast<int>(pointList_.size()) - 1; }
    /// The point of a 0-based index; an index past the end gives the first point.
    Point* point(const int& index) const override;
    void setFirstPoint(Point* point) override;
    void setLastPoint(Point* point) override;
    Point* firstPoint() const override { return pointList_.empty() ? nullptr : pointList_.front(); }
    Point* lastPoint() const override { return pointList_.empty() ? nullptr : pointList_.back(); }
    /// The chord.
    double length() const override;
    /// The arc length for order 2, 1e30 otherwise.
    double geometryLength() const override;
    /// The length along the curve: the arc of a three-point curve line, the chord of a two-point one.
    double lengthAlong() const;
    double radius() const override;
    double theta() const override;
    geometry::Vector tangent(const int& end) const override;
    double findX(const double& y) const override;
    double findY(const double& x) const override;
    double findZ(const double&) const override { return 1e30; }
    double cosX(const geometry::Point*) const override { return 1e30; }
    double cosY(const geometry::Point*) const override { return 1e30; }
    double cosZ(const geometry::Point*) const override { return 1e30; }
    using Line::distance;
    double distance(const double&, const double&, const double&, const double&, const double&,
                    const double&) const override {
        return 1e30;
    }
    double distance(const double&, const double&, const double&) const override { return 1e30; }
    bool overlap(const Line* other) const override;
    void addObserver() override;
    void eraseObserver() override;

    /// The other curve line holds the same point objects, in the same or the reverse order.
    bool sameCurve(const Line* other) const;
    int numLines() const { return 1; }
    /// Inserts the point at position i (1 ≤ i ≤ numPoints), else at position 1.
    Point* insertPoint(Point* point, unsigned int index);
    const std::vector<Point*>& pointList() const { return pointList_; }
    Container<Point>* points() const { return points_; }

private:
    /// The keys of the inner points that another shape holds and writes, joined by ","; empty
    /// when the curve line holds all of them (they are then written inside it).
    QString foreignInnerKeys() const;
    void setForeignInnerKeys(const QString& text) { foreignInnerKeys_ = text; }

    int numPointsValue() const { return numPoints(); }
    int orderValue() const { return numIntervals(); }

    kfx::XmlValues curveLineValues_;
    QString foreignInnerKeys_;
    Container<Point>* points_ = nullptr;
    std::vector<Point*> pointList_;
};

} // namespace kfx
