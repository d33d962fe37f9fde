#pragma once

#include "lo/Connection.h"
#include "lo/Node.h"

namespace dlo {

/// A node of the discontinuity layout. Besides the calculation point it stands on, a node that
/// the region of a solid zone provides can carry a second calculation point at the same place,
/// its twin point, when the zone touches other zones. The twin point belongs to the zone's extra
/// calculation points; the node only refers to it. It is made again at every solve and never
/// written to a project file.
class Node : public lo::Node {
    KFX_OBJECT(Node, lo::Node)
public:
    /// A node on the point; with null the node makes a point of its own at the origin.
    explicit Node(ult::CalculationPoint* point);
    /// The prototype constructor: no calculation point.
    explicit Node(int prototype);
    ~Node() override;
    Node* create() const override;

    /// Replaces the twin point (not owned).
    virtual void setTwinPoint(ult::CalculationPoint* point) { twinPoint_ = point; }
    /// The twin point; null until a solve made one.
    ult::CalculationPoint* twinPoint() const override { return twinPoint_; }

private:
    ult::CalculationPoint* twinPoint_ = nullptr;
};

/// The twin point of a ground-structure node: null for a node of another layer.
ult::CalculationPoint* twinPointOf(const lo::Node* node);

/// The meeting point of two discontinuities, with two numbers that the plane layer carries on.
class Intersection : public lo::Intersection {
public:
    /// Copies the point and the crossing flag; both numbers 0.
    explicit Intersection(const lo::Intersection& other) : lo::Intersection(other) {}
    void setNumbers(double first, double second) {
        first_ = first;
        second_ = second;
    }
    double firstNumber() const { return first_; }
    double secondNumber() const { return second_; }

private:
    double first_ = 0.0;
    double second_ = 0.0;
};

/// Makes the region's nodes as discontinuity nodes, each on a calculation point of its own.
class NodeFactory : public lo::NodeFactory {
public:
    kfx::Node* createNode(bool flag, bool secondFlag) override;
};

} // namespace dlo
