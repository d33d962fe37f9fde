#pragma once

#include <array>
#include <memory>
#include <vector>

namespace geometry {
class Point;
}

namespace kfx {

/// A node of the model: a position (an owned point, which a derived node may replace by a point
/// object of its own) and the values the area and load integration keeps per node.
class Node {
public:
    using Record = std::array<int, 4>;
    using Segment = std::array<double, 6>;
    using Residual = std::array<double, 6>;

    /// A node at the origin.
    Node();
    /// A node at the point's position (the point is copied, not kept).
    explicit Node(const geometry::Point& point);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    virtual void setX(const double& x);
    virtual double x() const;
    virtual void setY(const double& y);
    virtual double y() const;
    virtual void setZ(const double& z);
    virtual double z() const;

    geometry::Point* point() const { return point_.get(); }
    /// Installs another point object (deleted with the node).
    void setPoint(std::unique_ptr<geometry::Point> point);

    double value0() const { return values_[0]; }
    double value1() const { return values_[1]; }
    double value2() const { return values_[2]; }
    void setValue0(double v) { values_[0] = v; }
    void setValue1(double v) { values_[1] = v; }
    void setValue2(double v) { values_[2] = v; }

    /// The integer records of the area integration; never null.
    std::vector<Record>* records() const { return records_.get(); }
    /// Keeps a copy of the given records.
    void setRecords(const std::vector<Record>& records);
    const std::vector<Segment>& segments() const { return segments_; }
    void setSegments(std::vector<Segment> segments) { segments_ = std::move(segments); }

    /// How far the stored resultant and moments differ, between this node and the other, from
    /// the integrals of y, x·y and y²/2 over the straight segment joining them: (0, 0, 0, r3, r4,
    /// r5).
    Residual residualTo(const Node& other) const;

private:
    std::unique_ptr<geometry::Point> point_;
    std::unique_ptr<std::vector<Record>> records_;
    std::array<double, 3> values_ = {0.0, 0.0, 0.0};
    std::vector<Segment> segments_;
};

} // namespace kfx
