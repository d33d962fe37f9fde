#pragma once

#include "kfx/object/Node.h"
#include "kfx/object/Object.h"
#include "kfx/shapes/NodeFactory.h"

#include <memory>

namespace kfx {
class FileWriter;
}

namespace ult {
class CalculationPoint;
}

namespace lo {

class Zone;

/// A node of the ground structure: stands on a calculation point (whose equilibrium rows the
/// members use), remembers the zone whose region made it (its home zone) and whether it is
/// shared with a neighbouring zone. Copies of a node in neighbouring zones stand on the same
/// calculation point.
class Node : public kfx::Object, public kfx::Node {
    KFX_OBJECT(Node, kfx::Object)
public:
    /// A node on the point; with null the node makes (and owns) a point of its own at the origin.
    explicit Node(ult::CalculationPoint* point);
    /// The prototype constructor: no calculation point.
    explicit Node(int prototype);
    ~Node() override;
    Node* create() const override;

    double x() const override;
    double y() const override;
    double z() const override;
    /// The coordinates are those of the calculation point.
    void setX(const double& x) override;
    void setY(const double& y) override;
    void setZ(const double& z) override;

    ult::CalculationPoint* calculationPoint() const { return point_; }
    Zone* homeZone() const { return homeZone_; }
    void setHomeZone(Zone* zone) { homeZone_ = zone; }
    bool isShared() const { return shared_; }
    void setShared(bool shared) { shared_ = shared; }

    /// The parent as a ground-structure zone; null when none.
    virtual Zone* zone() const;
    /// Whether the two nodes lie on one vertex or boundary (and, with a zone given, on a boundary
    /// adjacent to it). A node without home zone answers false with a diagnostic.
    bool onSameBoundary(const Node& other, const Zone* zone) const;

    /// Hooks of node filling; nothing here. onedparent answers the parent it registered (none
    /// here).
    virtual Node* onedparent(Node*) { return nullptr; }
    virtual void zerodparent(Node*) {}
    virtual void linkNode(Node*) {}
    virtual void addedToZone(Zone*) {}
    /// The second calculation point at the node's place that a solve gives the outline nodes of a
    /// solid touching other zones; none here.
    virtual ult::CalculationPoint* twinPoint() const { return nullptr; }
    /// Draws the node into a plot as a dot of size 0.01 at its point.
    virtual void plot(kfx::FileWriter& writer) const;

private:
    ult::CalculationPoint* point_ = nullptr;
    std::unique_ptr<ult::CalculationPoint> ownedPoint_;
    Zone* homeZone_ = nullptr;
    bool shared_ = false;
};

/// Makes the region's nodes as ground-structure nodes, each on a calculation point of its own.
class NodeFactory : public kfx::NodeFactory {
public:
    kfx::Node* createNode(bool flag, bool secondFlag) override;
};

} // namespace lo
