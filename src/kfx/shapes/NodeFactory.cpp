/*
 * Supplies the default node creation and load transfer that a derived factory can override.
 */
#include "kfx/shapes/NodeFactory.h"

#include "kfx/object/Node.h"

namespace kfx {

Node* NodeFactory::createNode(bool, bool) { return new Node(); }

void NodeFactory::setName(Node&, const QString&) {}

void NodeFactory::setLoads(Node& node, const std::vector<LoadResultant>& loads) {
    std::vector<Node::Segment> segments;
    segments.reserve(loads.size());
    // Segments keep the order of the loads.
    for (const LoadResultant& load : loads)
        segments.push_back(load.values());
    node.setSegments(std::move(segments));
}

} // namespace kfx
