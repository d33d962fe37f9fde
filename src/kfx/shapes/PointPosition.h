#pragma once

#include "kfx/object/Object.h"
#include "kfx/part/Container.h"

namespace kfx {

class Point;
class Shape;

/// Keeps a model point in a fixed relation to two reference points A and B, so that it follows
/// when they move: a parameter along the line (type 0), two base angles (type 1) or an offset
/// from an end along and across the line (type 2). Not saved in project files.
class PointPosition : public Object {
public:
    PointPosition(Point* point, Point* first, Point* second, bool keepY, Shape* shape,
                  Container<PointPosition>* container, bool interpolateZ);
    /// Leaves its container.
    ~PointPosition() override;

    /// A position added to the container, active as asked.
    static PointPosition* create(Container<PointPosition>* container, Point* first, Point* second,
                                 Point* point, Shape* shape, bool keepY, bool active);
    /// Repositions every position of the container (or only those of the given shape).
    static void updateAll(Container<PointPosition>* container, Shape* filter);
    /// The parameter t of p on the line through a and b, with p = b + t (a − b).
    static double lineParameter(const Point& a, const Point& b, const Point& p);
    /// Sets target to b + t (a − b).
    static void interpolate(const Point& a, const Point& b, Point& target, double t);

    /// Puts the point back in its recorded relation; nothing while inactive.
    void updatePercentagePoint(bool skipFlag);
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    /// Forgets the reference points and the container (before the container deletes it).
    void detach();
    /// Removing the positioned point deletes the position.
    void removeChild(Object* child) override;

    int type() const { return type_; }
    double parameter() const { return parameter_; }
    double value1() const { return value1_; }
    double value2() const { return value2_; }
    bool side() const { return side_; }
    Point* point() const { return point_; }

private:
    void classify();

    Point* point_;
    Point* first_;
    Point* second_;
    int type_ = 0;
    double parameter_ = -1.0;
    double value1_ = 0.0;
    double value2_ = 0.0;
    bool side_ = false;
    double along_ = 0.0;  ///< type 2: from the end along A→B
    double across_ = 0.0; ///< type 2: from the end across A→B, towards side
    bool keepY_;
    Shape* shape_;
    Container<PointPosition>* container_;
    bool active_ = true;
    bool interpolateZ_;
};

} // namespace kfx
