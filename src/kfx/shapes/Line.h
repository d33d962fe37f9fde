#pragma once

#include "geometry/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"

namespace kfx {

/// The base of every one-dimensional model shape: a shape joined to a geometric line whose two
/// end points are the geometric parts of two model points ("fP" and "lP" in a file, written in
/// a "kfx_Line" element that every line class nests as the first child of its own element).
/// Operations a line class does not support answer neutral values.
class Line : public kfx::Shape, public geometry::Line {
    KFX_OBJECT(Line, kfx::Shape)
public:
    Line();
    explicit Line(int prototype);
    ~Line() override;
    Line* create() const override { return new Line(); }

    using kfx::Shape::rotate;
    using kfx::Shape::scale;
    using kfx::Shape::translate;
    void translate(const geometry::Vector& v) override { kfx::Shape::translate(v); }

    /// Writes the "kfx_Line" level (always an element of its own unless useGiven).
    KFX_SHAPE_XML_OPERATIONS
    bool is1D() const override { return true; }
    std::vector<Point*> definingPoints() const override;
    void forgetShape(kfx::Shape* gone) override;

    /// Intersection code with another line; the crossing point is written to out.
    virtual int check(const Line* other, geometry::Point& out) {
        (void)other;
        (void)out;
        return 0;
    }
    bool isDefined() const override { return first_ && second_; }
    /// Gives an undefined line copies of this line's defining points.
    virtual bool copyInto(Line* other) {
        (void)other;
        return false;
    }
    virtual int numIntervals() const { return 1; }
    virtual Point* point(const int& index) const { return index == 1 ? lastPoint() : firstPoint(); }
    /// Refers to the point (never owned); a null point throws " NULL Input Point".
    virtual void setFirstPoint(Point* point);
    virtual void setLastPoint(Point* point);
    virtual Point* firstPoint() const { return dynamic_cast<Point*>(first_); }
    virtual Point* lastPoint() const { return dynamic_cast<Point*>(second_); }
    double length() const override { return 0.0; }
    /// The length of the geometric line (the arc length of a curve).
    virtual double geometryLength() const { return length(); }
    virtual double radius() const { return 1e30; }
    virtual double theta() const { return 1e30; }
    virtual geometry::Vector tangent(const int& end) const {
        (void)end;
        return geometry::Vector(0, 0, 0);
    }
    double firstX() const { return firstPoint()->x(); }
    double firstY() const { return firstPoint()->y(); }
    double firstZ() const { return firstPoint()->z(); }
    double lastX() const { return lastPoint()->x(); }
    double lastY() const { return lastPoint()->y(); }
    double lastZ() const { return lastPoint()->z(); }
    virtual double findX(const double& y) const {
        (void)y;
        return 0.0;
    }
    virtual double findY(const double& x) const {
        (void)x;
        return 0.0;
    }
    virtual double findZ(const double& x) const {
        (void)x;
        return 0.0;
    }
    virtual double cosX(const geometry::Point* end) const {
        (void)end;
        return 0.0;
    }
    virtual double cosY(const geometry::Point* end) const {
        (void)end;
        return 0.0;
    }
    virtual double cosZ(const geometry::Point* end) const {
        (void)end;
        return 0.0;
    }
    double distance(const Line* other) const;
    double distance(const geometry::Point& p, const geometry::Point& q) const {
        return distance(p.x(), p.y(), p.z(), q.x(), q.y(), q.z());
    }
    /// Distance to the line through the two given points.
    virtual double distance(const double& x1, const double& y1, const double& z1, const double& x2,
                            const double& y2, const double& z2) const {
        (void)x1, (void)y1, (void)z1, (void)x2, (void)y2, (void)z2;
        return 0.0;
    }
    virtual double distance(const geometry::Point& p) const { return distance(p.x(), p.y(), p.z()); }
    /// Distance of a point from the line.
    virtual double distance(const double& x, const double& y, const double& z) const {
        (void)x, (void)y, (void)z;
        return 0.0;
    }
    bool parallel(const Line* other) const;
    bool parallel(const geometry::Point& p, const geometry::Point& q) const {
        return parallel(p.x(), p.y(), p.z(), q.x(), q.y(), q.z());
    }
    virtual bool parallel(const double& x1, const double& y1, const double& z1, const double& x2,
                          const double& y2, const double& z2) const {
        (void)x1, (void)y1, (void)z1, (void)x2, (void)y2, (void)z2;
        return false;
    }
    virtual bool overlap(const Line* other) const {
        (void)other;
        return false;
    }
    virtual bool findContact(Line* a, Line* b) {
        (void)a;
        (void)b;
        return false;
    }
    /// Registers the line with its end points (first, then last).
    void addObserver() override;
    /// Takes the line out of its end points' observers (first, then last).
    void eraseObserver() override;

protected:
    /// Points the line made or read itself and owns (written inside its element).
    void ownPoint(Point* point) { adoptReferenced(point); }
    /// Forgets a point of the line's point list and of its container of owned points.
    static void dropPoint(Point* point, std::vector<Point*>& list, Container<Point>* owned);
    /// Leaves the observers of the points of a point list and of a container of owned points.
    void leavePoints(const std::vector<Point*>& list, Container<Point>* owned);
    /// Asks each of the shapes, once and only while it exists, to remove itself: a shape that
    /// goes may take others of the list with it.
    static void removeEach(const std::vector<kfx::Shape*>& shapes);

private:
    // The plain geometric setters of the base take any geometric point; a model line refers
    // only to model points, through its own setters above, so the base forms stay out of reach.
    using geometry::Line::setFirstPoint;
    kfx::XmlValues lineValues_;
};

} // namespace kfx
