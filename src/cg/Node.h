#pragma once

#include "geometry/Point.h"

namespace cg {

/// A point handed to the triangulation; only its x and y are read. Nodes belong to the caller.
class Node {
public:
    virtual ~Node();
    virtual geometry::Point& point() = 0;
    virtual const geometry::Point& point() const = 0;
};

/// A node holding its own point and one value, for callers that need nothing more.
class PointNode : public Node {
public:
    PointNode(double x, double y, double value = 0.0) : point_(x, y, 0.0), value_(value) {}
    geometry::Point& point() override { return point_; }
    const geometry::Point& point() const override { return point_; }
    double value() const { return value_; }
    void setValue(double v) { value_ = v; }

private:
    geometry::Point point_;
    double value_;
};

} // namespace cg
