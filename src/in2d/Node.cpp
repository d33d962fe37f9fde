/*
 * Answers a node's water queries from its own coordinates and home zone, and keeps up to two
 * parent nodes. NodeFactory makes such nodes without a calculation point.
 */
#include "in2d/Node.h"

#include "in2d/Zone.h"

#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

namespace in2d {

KFX_DEFINE_OBJECT(Node, dlo::Node)

void Node::describeAttributes(kfx::AttributeSet&) {}

Node::Node(ult::CalculationPoint* point) : dlo::Node(point) {}

Node::Node(int prototype) : dlo::Node(prototype) {}

// The cast selects the pointer constructor; a plain 0 would pick the prototype one.
Node* Node::create() const { return new Node(static_cast<ult::CalculationPoint*>(nullptr)); }

geometry::Point Node::waterPosition() const { return geometry::Point(x(), y(), z()); }

const eng::Zone* Node::waterZone() const { return homeZone(); }

// Null when the node has no home zone or the zone is not an in2d one.
const PoreWaterPressure* Node::zonePorePressureObject() const {
    const auto* zone = dynamic_cast<const Zone*>(homeZone());
    return zone ? zone->poreWaterPressure() : nullptr;
}

// Fills the first parent, then the second. A null or foreign node throws 3596 before either is
// touched, and a third call throws 3597.
Node* Node::onedparent(lo::Node* parent) {
    auto* node = dynamic_cast<Node*>(parent);
    if (!node) {
        kfx::diagnostic("Error: Trying to add a none vireo node to onedparent.", "in2d::Node::onedparent",
                        __LINE__, __FILE__);
        throw kfx::Exception("Error: Nodal inconsistency.", 3596);
    }
    if (!onedParentA_) {
        onedParentA_ = node;
        return node;
    }
    if (!onedParentB_) {
        onedParentB_ = node;
        return node;
    }
    kfx::diagnostic("Error: Adding more than two 1d parent nodes.", "in2d::Node::onedparent", __LINE__,
                    __FILE__);
    throw kfx::Exception("Error: Inconsistency in number of nodes.", 3597);
}

kfx::Node* NodeFactory::createNode(bool, bool) {
    return new Node(static_cast<ult::CalculationPoint*>(nullptr));
}

} // namespace in2d
