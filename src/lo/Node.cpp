/*
 * Keeps a node's coordinates in step with the calculation point under it. Reads prefer the point,
 * while writes go to both the point and the base node's own values, which serve when there is no
 * point. The home zones of two nodes, not their coordinates, decide whether they share a boundary.
 */
#include "lo/Node.h"

#include "kfx/object/PEAttribute.h"
#include "kfxcore/Diagnostic.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"

namespace lo {

KFX_DEFINE_OBJECT(Node, kfx::Object)

void Node::describeAttributes(kfx::AttributeSet& lists) {
    lists.pe.push_back(kfx::PEAttributePointerReadOnly<Node, ult::CalculationPoint>::make(
        &Node::calculationPoint, "Calculation Point"));
}

Node::Node(ult::CalculationPoint* point) : point_(point) {
    // A point passed in is not owned, so it must outlive the node's use of it.
    if (!point_) {
        ownedPoint_ = std::make_unique<ult::CalculationPoint>();
        point_ = ownedPoint_.get();
    }
}

Node::Node(int prototype) : kfx::Object(prototype) {}

Node::~Node() = default;

Node* Node::create() const { return new Node(static_cast<ult::CalculationPoint*>(nullptr)); }

double Node::x() const { return point_ ? point_->x() : kfx::Node::x(); }
double Node::y() const { return point_ ? point_->y() : kfx::Node::y(); }
double Node::z() const { return point_ ? point_->z() : kfx::Node::z(); }

void Node::setX(const double& x) {
    if (point_)
        point_->setX(x);
    kfx::Node::setX(x);
}
void Node::setY(const double& y) {
    if (point_)
        point_->setY(y);
    kfx::Node::setY(y);
}
void Node::setZ(const double& z) {
    if (point_)
        point_->setZ(z);
    kfx::Node::setZ(z);
}

kfx::Node* NodeFactory::createNode(bool, bool) {
    return new Node(static_cast<ult::CalculationPoint*>(nullptr));
}

Zone* Node::zone() const { return dynamic_cast<Zone*>(const_cast<kfx::Parent*>(parent())); }

bool Node::onSameBoundary(const Node& other, const Zone* zone) const {
    const Zone* a = homeZone_;
    const Zone* b = other.homeZone_;
    // One common home zone is enough unless its dimension is 3; two nodes of the same such zone
    // fall through to false below.
    if (a && a == b && a->dimension() != 3)
        return true;
    if (!a || !b) {
        kfx::diagnostic("This node is using NULL position!", "lo::Node::onSameBoundary", 128, ".\\Node");
        return false;
    }
    if (a->dimension() == 1) {
        if (b->dimension() == 1)
            return a->commonBoundary(b, zone, nullptr);
        if (b->dimension() == 2)
            return a->isAdjacentBody(b);
        return false;
    }
    // The zone of dimension 1 is asked in either order of the nodes: here it is b, in the case
    // above it is a.
    if (a->dimension() == 2 && b->dimension() == 1)
        return b->isAdjacentBody(a);
    return false;
}

} // namespace lo
