#pragma once

#include "dlo/Node.h"
#include "in2d/PoreWaterNode.h"

#include <utility>

namespace in2d {

/// The node of the plane model. Keeps two integrals of its zone's water-table level taken at the
/// node's x (from which the pore-water force and moment on a straight segment between two nodes
/// follow in closed form) and up to two coincident boundary nodes (its one-dimensional parents),
/// whose pore pressures it is compared with. The pore-water-pressure fields read it through
/// PoreWaterNode: its position, its parents and the field of its zone.
class Node : public dlo::Node, public PoreWaterNode {
    KFX_OBJECT(Node, dlo::Node)
public:
    /// A node on the calculation point (null: the node makes a point of its own).
    explicit Node(ult::CalculationPoint* point);
    /// The prototype constructor: no calculation point.
    explicit Node(int prototype);
    Node* create() const override;

    /// Area A(x) (m²) and first moment M(x) (m³) of the water-table level from the field's origin.
    void setWaterTableIntegrals(double area, double moment) { setWaterLevelIntegrals(area, moment); }
    double waterTableArea() const { return waterLevelIntegral(); }
    double waterTableMoment() const { return waterLevelMoment(); }

    /// The signed area between the water table and the straight segment from this node to the
    /// other, integrated over x (negative where the segment lies above the table). Safe on the
    /// worker threads of the violation search.
    double waterColumnArea(const Node& other) const { return headAreaTo(other); }
    /// The first moment of that area about the vertical through the segment's midpoint.
    double waterColumnMoment(const Node& other) const { return headMomentTo(other); }

    /// Registers a coincident boundary node and answers it. A node of another class throws
    /// kfx::Exception 3596, a third parent 3597; the parents registered before stay. The same node
    /// may be registered twice.
    Node* onedparent(lo::Node* parent) override;
    std::pair<Node*, Node*> onedparents() const { return {onedParentA_, onedParentB_}; }

    // What the pore-water-pressure fields read.
    geometry::Point waterPosition() const override;
    std::pair<const PoreWaterNode*, const PoreWaterNode*> onedparentNodes() const override {
        return {onedParentA_, onedParentB_};
    }
    /// The zone the node was made for.
    const eng::Zone* waterZone() const override;
    /// The field of that zone when it is a plane zone.
    const PoreWaterPressure* zonePorePressureObject() const override;

private:
    Node* onedParentA_ = nullptr;
    Node* onedParentB_ = nullptr;
};

/// Makes the region's nodes as plane nodes, each on a calculation point of its own.
class NodeFactory : public lo::NodeFactory {
public:
    kfx::Node* createNode(bool flag, bool secondFlag) override;
};

} // namespace in2d
