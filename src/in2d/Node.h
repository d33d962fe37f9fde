#pragma once

#include "lo/Node.h"

#include <utility>

namespace in2d {

/// The node of the plane model. Keeps two integrals of its zone's water-table level taken at the
/// node's x (from which the pore-water force and moment on a straight segment between two nodes
/// follow in closed form) and up to two coincident boundary nodes (its one-dimensional parents),
/// whose pore pressures it is compared with.
class Node : public lo::Node {
    KFX_OBJECT(Node, lo::Node)
public:
    /// A node on the calculation point (null: the node makes a point of its own).
    explicit Node(ult::CalculationPoint* point);
    /// The prototype constructor: no calculation point.
    explicit Node(int prototype);
    Node* create() const override;

    /// Area A(x) (m²) and first moment M(x) (m³) of the water-table level from the field's origin.
    void setWaterTableIntegrals(double area, double moment) {
        waterTableArea_ = area;
        waterTableMoment_ = moment;
    }
    double waterTableArea() const { return waterTableArea_; }
    double waterTableMoment() const { return waterTableMoment_; }

    /// The signed area between the water table and the straight segment from this node to the
    /// other, integrated over x (negative where the segment lies above the table). Safe on the
    /// worker threads of the violation search.
    double waterColumnArea(const Node& other) const;
    /// The first moment of that area about the vertical through the segment's midpoint.
    double waterColumnMoment(const Node& other) const;

    /// Registers a coincident boundary node. A node of another class throws kfx::Exception 3596,
    /// a third parent 3597; the parents registered before stay.
    void onedparent(lo::Node* parent) override;
    std::pair<Node*, Node*> onedparents() const { return {onedParentA_, onedParentB_}; }

private:
    double waterTableArea_ = 0.0;
    double waterTableMoment_ = 0.0;
    Node* onedParentA_ = nullptr;
    Node* onedParentB_ = nullptr;
};

} // namespace in2d
