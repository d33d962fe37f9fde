#pragma once

#include "kfx/shapes/Line.h"

#include <vector>

namespace kfx {

class CurveLine;

/// A chain of lines (in practice curve lines) with the list of its points. It has no view and
/// no extent of its own. Its lines and the points it owns are its children, written in its
/// "lines" and "points" containers.
class PolyLine : public Line {
    KFX_OBJECT(PolyLine, Line)
public:
    PolyLine();
    explicit PolyLine(int prototype);
    ~PolyLine() override;
    PolyLine* create() const override { return new PolyLine(); }

    void remove() override;
    void removeChild(Object* child) override;
    void forgetShape(kfx::Shape* gone) override;
    // In the update after a file was read (enterTreePass): the lists are filled from the
    // containers; the pass then goes on to the chain's lines.
    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    /// Puts list members that have no owner into the containers; answers true.
    bool gatherChildren();

    BoundingBox boundingBox() const override { return BoundingBox(); }
    geometry::Point centre() const override { return geometry::Point(1e30, 1e30, 1e30); }
    /// The number of lines.
    int numPoints() const override { return numLines(); }
    /// Every distinct point of the lines, each moved once by a transform.
    std::vector<Point*> definingPoints() const override;
    void replacePoint(Point* old, Point* replacement) override;
    int check(const Line*, geometry::Point&) override { return 0; }
    bool isDefined() const override { return false; }
    bool copyInto(Line* other) override { return copyInto(other, 0.0); }
    /// Appends to the other polyline the offset copies of this polyline's curve lines.
    bool copyInto(Line* other, double offset);
    int numIntervals() const override;
    /// The point of a 0-based index counted over the lines' own points.
    Point* point(const int& index) const override;
    void setFirstPoint(Point*) override {}
    void setLastPoint(Point*) override {}
    Point* firstPoint() const override;
    Point* lastPoint() const override;
    double length() const override { return 1e30; }
    double geometryLength() const override;
    double radius() const override { return 1e30; }
    double theta() const override { return 1e30; }
    geometry::Vector tangent(const int&) const override { return geometry::Vector(1e30, 1e30, 0); }
    double findX(const double&) const override { return 1e30; }
    double findY(const double&) const override { return 1e30; }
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
    void addObserver() override;
    void eraseObserver() override;

    int numLines() const { return static_cast<int>(lines_.size()); }
    /// The i-th line counting from 1; null for 0 or past the end.
    Line* line(unsigned int index) const;
    Line* firstLine() const { return lines_.empty() ? nullptr : lines_.front(); }
    Line* lastLine() const { return lines_.empty() ? nullptr : lines_.back(); }
    Line* appendLine(Line* line);
    Line* prependLine(Line* line);
    /// A new curve line from start through a middle point to end, tangent to the slope at end.
    CurveLine* appendCurveLine(Point* start, Point* end, double slope);
    int segmentRelation(kfx::Shape* other, double x1, double y1, int n, double x2, double y2);
    /// 1 when a line of this polyline overlaps one of the other's, else 4.
    int crossesPolyLine(const PolyLine* other) const;
    /// Appends to the target the stretches of this polyline between a and b, as new curve lines.
    bool extractBetween(PolyLine* target, Point* a, Point* b);
    const std::vector<Point*>& pointList() const { return pointList_; }
    const std::vector<Line*>& lineList() const { return lines_; }
    Container<Point>* pointsContainer() const { return points_; }
    Container<Line>* linesContainer() const { return linesC_; }

private:
    /// Adds a point to the container when nothing else owns it.
    void keepPoint(Point* point);
    void keepLine(Line* line);

    kfx::XmlValues polyValues_;
    std::vector<Point*> pointList_;
    std::vector<Line*> lines_;
    Container<Point>* points_ = nullptr;
    Container<Line>* linesC_ = nullptr;
};

} // namespace kfx
