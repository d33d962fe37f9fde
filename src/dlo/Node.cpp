/*
 * Makes layout nodes, by cloning or through the factory, and looks up twin points through the base
 * class.
 */
#include "dlo/Node.h"

#include "kfx/object/Registration.h"
#include "ult/CalculationPoint.h"

namespace dlo {

KFX_DEFINE_OBJECT(Node, lo::Node)

void Node::describeAttributes(kfx::AttributeSet&) {}

Node::Node(ult::CalculationPoint* point) : lo::Node(point) {}

Node::Node(int prototype) : lo::Node(prototype) {}

Node::~Node() = default;

// The typed null selects the point constructor; a literal 0 would select the prototype one,
// leaving no calculation point.
Node* Node::create() const { return new Node(static_cast<ult::CalculationPoint*>(nullptr)); }

ult::CalculationPoint* twinPointOf(const lo::Node* node) { return node ? node->twinPoint() : nullptr; }

kfx::Node* NodeFactory::createNode(bool, bool) {
    return new Node(static_cast<ult::CalculationPoint*>(nullptr));
}

} // namespace dlo
