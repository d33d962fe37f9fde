#include "in2d/Node.h"

#include "kfx/core/Diagnostic.h"
#include "kfx/core/Exception.h"

namespace in2d {

KFX_DEFINE_OBJECT(Node, lo::Node)

void Node::describeAttributes(kfx::AttributeSet&) {}

Node::Node(ult::CalculationPoint* point) : lo::Node(point) {}

Node::Node(int prototype) : lo::Node(prototype) {}

Node* Node::create() const { return new Node(static_cast<ult::CalculationPoint*>(nullptr)); }

double Node::waterColumnArea(const Node& other) const {
    const double xa = x();
    const double ya = y();
    const double dx = other.x() - xa;
    const double dy = other.y() - ya;
    return (other.waterTableArea_ - waterTableArea_) - dx * (ya + dy / 2);
}

double Node::waterColumnMoment(const Node& other) const {
    const double xa = x();
    const double ya = y();
    const double dx = other.x() - xa;
    const double dy = other.y() - ya;
    const double area = waterColumnArea(other);
    return (other.waterTableMoment_ - waterTableMoment_) -
           dx * (xa * ya + xa * dy / 2 + ya * dx / 2 + dx * dy / 3) - (xa + dx / 2) * area;
}

void Node::onedparent(lo::Node* parent) {
    auto* node = dynamic_cast<Node*>(parent);
    if (!node) {
        kfx::diagnostic("Error: Trying to add a none vireo node to onedparent.", "in2d::Node::onedparent",
                        __LINE__, __FILE__);
        throw kfx::Exception("Error: Nodal inconsistency.", 3596);
    }
    if (!onedParentA_) {
        onedParentA_ = node;
        return;
    }
    if (!onedParentB_) {
        onedParentB_ = node;
        return;
    }
    kfx::diagnostic("Error: Adding more than two 1d parent nodes.", "in2d::Node::onedparent", __LINE__,
                    __FILE__);
    throw kfx::Exception("Error: Inconsistency in number of nodes.", 3597);
}

} // namespace in2d
